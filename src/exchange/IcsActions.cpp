/*
 * Menu handlers for iCalendar exchange: each asks for a file with a Qt file dialog, calls
 * IcsExport or IcsImport, and reports the outcome through the session's prompt service. Cancelling
 * the dialog returns false with no prompt.
 */
#include "IcsActions.h"

#include "IcsExport.h"
#include "IcsImport.h"
#include "Messages.h"
#include "Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace IcsActions {

namespace {

// These free functions use the "IcsActions" translation context, since no QObject supplies tr
// here.
QString tr(const char *text)
{
    return QCoreApplication::translate("IcsActions", text);
}

QString filter()
{
    return tr("iCalendar files (*.ics);;All files (*)");
}

QString askSaveFile(Session &session, QWidget *parent)
{
    QString file = QFileDialog::getSaveFileName(parent, tr("Export to iCalendar"),
                                                QDir(session.appFolder).filePath(QStringLiteral("ChronoLeaf.ics")),
                                                filter());
    // A name typed without any extension gets ".ics"; one with another extension is kept as typed.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".ics");
    return file;
}

// Returns true on any successful write, even of zero events; the prompt shows the count and the
// path in native separators.
bool report(Session &session, const QString &file, const IcsExportResult &result)
{
    if (!result.ok) {
        session.ShowPrompt(
            Prompt{.number = Msg::IcsExportFailed, .text = MessageText(Msg::IcsExportFailed).arg(result.error)});
        return false;
    }
    session.ShowPrompt(Prompt{.number = Msg::IcsExported,
                              .text = MessageText(Msg::IcsExported).arg(result.count).arg(QDir::toNativeSeparators(file))});
    return true;
}

} // namespace

bool ExportToICalendar(Session &session, QWidget *parent, const QDate &from, const QDate &to)
{
    const QString file = askSaveFile(session, parent);
    if (file.isEmpty())
        return false;
    return report(session, file, IcsExport::exportRange(session, file, from, to));
}

bool ExportEventsToICalendar(Session &session, QWidget *parent, const QList<qint64> &eventKeys)
{
    const QString file = askSaveFile(session, parent);
    if (file.isEmpty())
        return false;
    return report(session, file, IcsExport::exportEvents(session, eventKeys, file));
}

bool ImportFromICalendar(Session &session, QWidget *parent)
{
    const QString file = QFileDialog::getOpenFileName(parent, tr("Import from iCalendar"), session.appFolder, filter());
    if (file.isEmpty())
        return false;
    const IcsImportResult result = IcsImport::importFile(session, file);
    if (!result.ok) {
        session.ShowPrompt(
            Prompt{.number = Msg::IcsImportFailed, .text = MessageText(Msg::IcsImportFailed).arg(result.error)});
        return false;
    }
    session.ShowPrompt(Prompt{.number = Msg::IcsImported,
                              .text = MessageText(Msg::IcsImported)
                                          .arg(QFileInfo(file).fileName(), result.summaryText())});
    // True only when the import added or updated at least one event, so a file of unchanged events
    // asks for no redraw.
    return result.added + result.updated > 0;
}

} // namespace IcsActions
