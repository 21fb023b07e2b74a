#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QString>

class QLocalServer;

Q_DECLARE_LOGGING_CATEGORY(lcApp)

// One running copy per user and application folder. The running copy
// listens on a local socket; a second start finds it there, asks it to come
// to the front and ends, instead of failing to open the diary the first
// copy holds. Another application folder (CHRONOLEAF_HOME) is another
// diary and may run beside it.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket of `appFolder` for the user running this process: in the
    // user's own runtime folder when there is one, else in the temporary
    // folder, its name carrying the user id and a digest of the folder.
    static QString serverName(const QString &appFolder);

    // Asks the copy listening on `name` to come to the front. True when it
    // answered; false when nobody listens (a socket file left by a copy that
    // crashed counts as nobody).
    static bool handOver(const QString &name, int timeoutMs = 3000);

    // Starts listening on `name`, replacing a stale socket file. False when
    // another copy took the name first or the socket cannot be made; the
    // program then runs without hand-over.
    bool listen(const QString &name);
    bool isListening() const;

signals:
    // A second start asked this copy to show itself.
    void activationRequested();

private:
    void answerConnection();

    QLocalServer *m_server = nullptr;
};
