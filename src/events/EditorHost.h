#pragma once

// What the event editor needs from the main window, without knowing it: the
// lock of the date controls and toolbar while the editor is open, the
// refresh of the day after a save, and the "For My Eyes Only" password.
class EditorHost
{
public:
    virtual ~EditorHost() = default;

    // Sets the editor-open flag and locks (or unlocks) the date controls,
    // the toolbar and the day lists' edits.
    virtual void setEditorOpen(bool open) = 0;
    // Refills the current day's list; false when it could not be read.
    virtual bool refreshCurrDay() = 0;
    // Refills every day list (private entries have just been shown).
    virtual void fillDayEntries() = 0;
    // Asks for the current user's FMEO password; true when private entries
    // are shown now.
    virtual bool verifyFmeo() = 0;
};
