#include "ExportChecked.h"

#include "FoundEntriesModel.h"
#include "Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcExport, "chronoleaf.find")

// Call-site prompt numbers.
constexpr int kSynchronisationPrompt = 1048;
constexpr int kNothingCheckedXlsPrompt = 1049;
constexpr int kNothingCheckedDocPrompt = 1050;
constexpr int kNothingCheckedTxtPrompt = 1051;
constexpr int kExportWriteFailedPrompt = 1120;
constexpr int kExportOpenFailedPrompt = 1121;

QString tr(const char *text)
{
    return QCoreApplication::translate("ExportChecked", text);
}

int nothingCheckedPrompt(ListExport::Kind kind)
{
    switch (kind) {
    case ListExport::Kind::Xls:
        return kNothingCheckedXlsPrompt;
    case ListExport::Kind::Doc:
        return kNothingCheckedDocPrompt;
    case ListExport::Kind::Txt:
        return kNothingCheckedTxtPrompt;
    }
    return kNothingCheckedXlsPrompt;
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
    QString folder = m_session.appFolder.trimmed();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QLatin1Char('/');
    return folder + ListExport::fileName(kind);
}

bool ExportChecked::run(ListExport::Kind kind)
{
    if (m_model.checkedCount() < 1) {
        const PromptAnswer answer = m_session.ShowPrompt(
            Prompt{nothingCheckedPrompt(kind), PromptButtons::OkCancel,
                   tr("No events selected to export!\nSelect all and export?"), PromptFocus::Cancel, false, true});
        if (answer != PromptAnswer::Ok)
            return false;
        m_model.checkAll();
    }

    const QString file = path(kind);
    QString error;
    if (!ListExport::writeFile(file, ListExport::content(kind, m_model.checkedRows()), &error)) {
        qCWarning(lcExport) << "export" << ListExport::key(kind) << "could not be written:" << error;
        m_session.ShowPrompt(Prompt{kExportWriteFailedPrompt, PromptButtons::Ok,
                                    tr("The export could not be written to\n%1\n\n%2\n\n"
                                       "Nothing was changed; please check that the folder can be written to "
                                       "and that the disk is not full.")
                                        .arg(QDir::toNativeSeparators(file), error),
                                    PromptFocus::Ok, false, true});
        return false;
    }
    if (!m_open || !m_open(file)) {
        qCWarning(lcExport) << "export" << ListExport::key(kind) << "written but no program opened it";
        m_session.ShowPrompt(Prompt{kExportOpenFailedPrompt, PromptButtons::Ok,
                                    tr("The events were exported to\n%1\n\nbut no program could be found to open "
                                       "this file.")
                                        .arg(QDir::toNativeSeparators(file)),
                                    PromptFocus::Ok, false, true});
    }
    return true;
}

void ExportChecked::explainSynchronisation()
{
    m_session.ShowPrompt(Prompt{kSynchronisationPrompt, PromptButtons::Ok,
                                tr("This should create a file that can be imported in another ChronoLeaf "
                                   "installation to synchronize details entered\n"
                                   "This feature is not available in this version.  Please check ChronoLeaf "
                                   "Web Page for free download of latest version of the software"),
                                PromptFocus::Ok, false, true});
}
