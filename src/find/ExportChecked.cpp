/*
 * Writes the find list's checked rows to an export file in the application folder, then passes the
 * file to the injected opener. The session's prompts ask before exporting every row and report a
 * failed write or open.
 */
#include "ExportChecked.h"

#include "FoundEntriesModel.h"
#include "Messages.h"
#include "Session.h"

#include <QDir>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcExport, "chronoleaf.find")

int nothingCheckedPrompt(ListExport::Kind kind)
{
    // Picks the nothing-checked message for the export kind. A value outside the enum falls back
    // to the spreadsheet message.
    switch (kind) {
    case ListExport::Kind::Xls:
        return Msg::NothingCheckedXls;
    case ListExport::Kind::Doc:
        return Msg::NothingCheckedDoc;
    case ListExport::Kind::Txt:
        return Msg::NothingCheckedTxt;
    }
    return Msg::NothingCheckedXls;
}

} // namespace

ExportChecked::ExportChecked(Session &session, FoundEntriesModel &model, FileOpener opener)
    : m_session(session)
    , m_model(model)
    , m_open(std::move(opener))
{
}

QString ExportChecked::path(ListExport::Kind kind) const
{
    // The folder is trimmed and given a trailing separator, so an appFolder of "/data" becomes
    // "/data/" followed by the kind's file name.
    QString folder = m_session.appFolder.trimmed();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QLatin1Char('/');
    return folder + ListExport::fileName(kind);
}

bool ExportChecked::run(ListExport::Kind kind)
{
    // With nothing checked, OK checks every row and they are all exported. Any other answer
    // exports nothing and returns false.
    if (m_model.checkedCount() < 1) {
        const PromptAnswer answer = m_session.ShowPrompt(
            Prompt{.number = nothingCheckedPrompt(kind),
                   .buttons = PromptButtons::OkCancel,
                   .focus = PromptFocus::Cancel,
                   .hideStopBox = true});
        if (answer != PromptAnswer::Ok)
            return false;
        m_model.checkAll();
    }

    const QString file = path(kind);
    QString error;
    if (!ListExport::writeFile(file, ListExport::content(kind, m_model.checkedRows()), &error)) {
        qCWarning(lcExport) << "export" << ListExport::key(kind) << "could not be written:" << error;
        m_session.ShowPrompt(
            Prompt{.number = Msg::ExportWriteFailed,
                   .text = MessageText(Msg::ExportWriteFailed).arg(QDir::toNativeSeparators(file), error),
                   .focus = PromptFocus::Ok,
                   .hideStopBox = true});
        return false;
    }
    // A missing opener is reported in the same way as an opener that fails. The file stays written
    // and run still returns true.
    if (!m_open || !m_open(file)) {
        qCWarning(lcExport) << "export" << ListExport::key(kind) << "written but no program opened it";
        m_session.ShowPrompt(Prompt{.number = Msg::ExportOpenFailed,
                                    .text = MessageText(Msg::ExportOpenFailed).arg(QDir::toNativeSeparators(file)),
                                    .focus = PromptFocus::Ok,
                                    .hideStopBox = true});
    }
    return true;
}
