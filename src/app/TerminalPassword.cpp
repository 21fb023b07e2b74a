/*
 * Reads one password line. On a terminal it prompts on standard error, reads with echo off and
 * then restores the saved terminal settings; from a pipe it takes the first line as is.
 */
#include "TerminalPassword.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

QString ReadCommandLinePassword(const QString &question)
{
    std::string line;
    if (isatty(STDIN_FILENO)) {
        std::fputs(question.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        termios old{};
        // If the settings cannot be read, the line is read with echo left on and nothing is
        // restored.
        const bool quiet = tcgetattr(STDIN_FILENO, &old) == 0;
        if (quiet) {
            termios silent = old;
            silent.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
        }
        std::getline(std::cin, line);
        if (quiet)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
        std::fputs("\n", stderr);
    } else {
        std::getline(std::cin, line);
    }
    // Input with CRLF line endings leaves a carriage return, which is dropped.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}
