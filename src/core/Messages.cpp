#include "Messages.h"

#include <QCoreApplication>

namespace {

const char *catalogueText(int number)
{
    // Line breaks are "\n"; texts are kept letter for letter.
    switch (number) {
    case 1:
        return QT_TRANSLATE_NOOP("Messages", "Are you sure you want to remove the attached file?");
    case 2:
        return QT_TRANSLATE_NOOP("Messages", "Edit window will close now...\nPress\n'Cancel' to Return;\n'NO' to Discard changes and close;\n'OK' to Save changes and close.");
    case 3:
        return QT_TRANSLATE_NOOP("Messages", "Delete this Event?");
    case 4:
        return QT_TRANSLATE_NOOP("Messages", "Data saved, but unable to refresh day!\nTry forced refresh by changing calendar year or month and coming back to current month");
    case 5:
        return QT_TRANSLATE_NOOP("Messages", "Please enter User Name\n\nCreate New user name?\nPlease use \"Settings\" button");
    case 6:
        return QT_TRANSLATE_NOOP("Messages", "Login failed!\n\nInvalid User Name or Password.\n\nUse only the User Names and Passwords present in this installation.\n\nUser Names and Passwords from an exported diary may not work.\n\nIf you do not remember user name or password, please use \"Settings\" button.");
    case 7:
        return QT_TRANSLATE_NOOP("Messages", "Exit ChronoLeaf Login?");
    case 8:
        return QT_TRANSLATE_NOOP("Messages", "Wrong key pressed!");
    case 9:
    case 18:
        return QT_TRANSLATE_NOOP("Messages", "You may click on the Month Name or Year in the dropped down calendar, for easy scrolling");
    case 10:
        return QT_TRANSLATE_NOOP("Messages", "Open Event in Edit Window to Add to Templates");
    case 11:
        return QT_TRANSLATE_NOOP("Messages", "Can not select that node");
    case 12:
        return QT_TRANSLATE_NOOP("Messages", "An error has occured. Record could not be populated");
    case 13:
    case 17:
        return QT_TRANSLATE_NOOP("Messages", "Failed to make connection to a required file.  System can not login\n\nThis may be due to:\n(1) An instance of the application is already running eiher visibly or in computer memory\n(2) The installation is corrupt\n\nPlease restart your computer.  If the problem persist, you need to reinstall ChronoLeaf");
    case 14:
        return QT_TRANSLATE_NOOP("Messages", "Please enter Password\n\nForgot password?\nPlease use \"Settings\" button");
    case 15:
        return QT_TRANSLATE_NOOP("Messages", "Double-Click on 'New...' to enter the details of events for the day\n\nYou may also Right-Click, Drag and Drop, Click and Edit, Press Enter ...");
    case 16:
        return QT_TRANSLATE_NOOP("Messages", "Delete selected Event?\n\n");
    case 19:
        return QT_TRANSLATE_NOOP("Messages", "Do you want to select all templates that comes under this node?");
    case 20:
        return QT_TRANSLATE_NOOP("Messages", "This will replace all text and settings you have entered in edit wondow with that from the template selected\n\nDo you want to continue?");
    case 21:
        return QT_TRANSLATE_NOOP("Messages", "Do you want to delete the Event?\nThis action can not be undone");
    case 22:
        return QT_TRANSLATE_NOOP("Messages", "Copy file to ChronoLeaf's Repository folder?\nPress NO to store only a link to the file in the present location");
    case 23:
        return QT_TRANSLATE_NOOP("Messages", "File missing!");
    case 24:
        return QT_TRANSLATE_NOOP("Messages", "Do you want to open the file?");
    case 26:
        return QT_TRANSLATE_NOOP("Messages", "Verification failed!\n\nInvalid User Name or Password.\n\nUse only the User Names and Passwords present in this installation.\n\nUser Names and Passwords from an exported diary may not work.\n\nIf you do not remember user name or password, please use \"Settings\" button");
    case 28:
        return QT_TRANSLATE_NOOP("Messages", "This calendar setup will remain not applicable until it is selected again!");
    case 29:
        return QT_TRANSLATE_NOOP("Messages", "To make a Calendar Scheme For Your Eyes Only,\nRight Mouse Click on the scheme name and Press 'Set FMEO'");
    case 30:
        return QT_TRANSLATE_NOOP("Messages", "Click on the down arrow to the right to select settings to change");
    case 31:
        return QT_TRANSLATE_NOOP("Messages", "Enter User 's Full Name");
    case 32:
        return QT_TRANSLATE_NOOP("Messages", "Below this, provide the user name and password to enter while login to ChronoLeaf.");
    case 33:
        return QT_TRANSLATE_NOOP("Messages", "Below this, provide a separate password to access the entries marked as \"For My Eyes Only\".\nChronoLeaf allow its users to have entries which are personal and require double password entry to access.\nThis is to provide felxibility in the event of ChronoLeaf being used with login password shared among many users.");
    case 34:
        return QT_TRANSLATE_NOOP("Messages", "Enter user name to login.  If you can not remember your user name, enter User Full Name above and press Reset Password button.");
    case 35:
        return QT_TRANSLATE_NOOP("Messages", "This user name is automatically fixed as the login user name.  It is not possible to change this.");
    case 36:
        return QT_TRANSLATE_NOOP("Messages", "Enter the password currently used to login.  If creating new login, this may be left blank.");
    case 37:
        return QT_TRANSLATE_NOOP("Messages", "Enter the password currently used for FMEO.  If creating new login, this may be left blank.");
    case 38:
        return QT_TRANSLATE_NOOP("Messages", "Enter New Password");
    case 39:
        return QT_TRANSLATE_NOOP("Messages", "Enter new password.  We recommend separate login password and FMEO password.");
    case 40:
        return QT_TRANSLATE_NOOP("Messages", "Repeat password exactly like you have entered above.");
    case 41:
        return QT_TRANSLATE_NOOP("Messages", "Enter a question such as \"What I like about myself\".  Do not use questions like \"What is my sun sign?\" for which, answer can be easily guessed within a few tries.");
    case 42:
        return QT_TRANSLATE_NOOP("Messages", "Enter an answer in one word to the question above and always remember the answer.");
    case 43:
        return QT_TRANSLATE_NOOP("Messages", "Enter full name or user name and press this button to display the question.");
    case 44:
        return QT_TRANSLATE_NOOP("Messages", "Could not find the question for the user full name or user name given.");
    case 45:
        return QT_TRANSLATE_NOOP("Messages", "The answer does not match.");
    case 46:
        return QT_TRANSLATE_NOOP("Messages", "Your password is reset to \"ChronoLeaf\"");
    default:
        return nullptr;
    }
}

} // namespace

QString MessageText(int number)
{
    const char *text = catalogueText(number);
    return text ? QCoreApplication::translate("Messages", text) : QString();
}

QString ReadFailedText(const QString &reason)
{
    return QCoreApplication::translate("Messages", "The diary could not be read.\n\n%1").arg(reason);
}
