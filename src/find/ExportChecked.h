#pragma once

#include "ListExport.h"

#include <QString>
#include <functional>

class FoundEntriesModel;
class Session;

// Exports the checked rows of the find window's list to the application
// folder and hands the file to the desktop. With nothing checked the user
// may export every row instead. A file that cannot be written is reported
// and nothing is opened; the previous file of that kind stays as it was.
class ExportChecked
{
public:
    // Opens a file with the program the desktop associates with it; false
    // when nothing could open it.
    using FileOpener = std::function<bool(const QString &path)>;

    ExportChecked(Session &session, FoundEntriesModel &model, FileOpener opener);

    // True when the file was written (whether or not it could be opened).
    bool run(ListExport::Kind kind);


    QString path(ListExport::Kind kind) const;
    void setOpener(FileOpener opener) { m_open = std::move(opener); }

private:
    Session &m_session;
    FoundEntriesModel &m_model;
    FileOpener m_open;
};
