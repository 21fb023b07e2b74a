#pragma once

#include "EditorMode.h"
#include "EventValues.h"
#include "RepeaterList.h"

#include <QDate>
#include <QString>
#include <optional>

class Session;

// The editor's logic without its window: what a mode loads, whether the
// window holds changes, and the one statement a save sends.
//
// A load takes the date, the position, and the event or template key from
// the session and keeps them, so that a save always writes to the day and
// row the window shows even when the month view moves on meanwhile. The
// first save of a new event inserts its row; every later save in the same
// window updates that row, so saving twice never makes two events.
class EventEditorModel
{
public:
    explicit EventEditorModel(Session &session, EditorMode mode = EditorMode::NewEvent);

    EditorMode mode() const { return m_mode; }
    void setMode(EditorMode mode) { m_mode = mode; }
    bool isTemplateMode() const { return EditorModes::isTemplateMode(m_mode); }

    // Loads the window's content for the mode. False when no row was found
    // (or the date is not a date): the loaded values then stay as they were.
    bool load();
    const EventValues &loaded() const { return m_loaded; }

    // The date the window works on, and what it offers for it.
    QDate date() const { return m_date; }
    QString dateCaption() const;
    const std::optional<RepeaterList> &repeater() const { return m_repeater; }
    QStringList repeaterTexts() const;
    std::optional<RepeatRule> rule(int choice) const;

    // The row a save updates (0: none yet; a new event is then inserted).
    qint64 rowKey() const { return m_rowKey; }
    qint64 templateKey() const { return m_templateKey; }
    qint64 position() const { return m_position; }

    bool isChanged(const EventValues &current) const;

    enum class SaveResult {
        Unchanged, // nothing to write (or a mode that never writes)
        Saved,     // written (or nothing needed writing); the loaded values are the current ones now
        Failed,    // the statement failed; see lastError()
    };
    SaveResult save(const EventValues &current);
    QString lastError() const { return m_lastError; }

    // Deletes the event the window shows; on success the window has no row.
    bool deleteEvent();
    // The window starts over ("New"): no event, no template.
    void forgetRow();

private:
    bool loadDefaults(const QString &description);
    bool loadRow(const QString &sql, const QVariantList &params);
    bool insertEvent(const EventValues &current);
    bool updateRow(const EventValues &current);

    Session &m_session;
    EditorMode m_mode;
    EventValues m_loaded;
    QDate m_date;
    std::optional<RepeaterList> m_repeater;
    qint64 m_rowKey = 0;
    qint64 m_templateKey = 0;
    qint64 m_position = 0;
    QString m_lastError;
};
