#pragma once

#include <QString>

// Every message number the program shows, in one list; the texts are in
// Messages.cpp. Numbers below 1000 are the catalogue: their texts are shown
// as they stand, whatever the caller passes. Numbers from 1000 up belong to
// one call site each; where the caller adds details (a reason, a name) the
// text holds %1, %2 ... for them. A number also keys the answer remembered
// when the user stops an alert, so a number never changes its meaning.
namespace Msg {
enum : int {
    // A notice without a number of its own: it never offers a stop box, and
    // the list holds no text for 0, so its caller passes the text.
    TooManyWords = 0,

    // The catalogue.
    RemoveAttachment = 1,
    EditorClosing = 2,
    DeleteThisEvent = 3,
    SavedNotRefreshed = 4,
    EnterUserName = 5,
    LoginFailed = 6,
    ExitLogin = 7,
    WrongKey = 8,
    CalendarScrollHint = 9,
    AddToTemplatesHint = 10,
    CannotSelectNode = 11,
    RecordNotPopulated = 12,
    ConnectionFailed = 13,
    EnterPassword = 14,
    StartHint = 15,
    DeleteSelectedEvent = 16,
    DiaryOpenFailed = 17,
    DropDownHint = 18,
    SelectAllTemplates = 19,
    ReplaceEditorContent = 20,
    DeleteEmptiedEvent = 21,
    CopyToRepository = 22,
    FileMissing = 23,
    OpenFile = 24,
    VerificationFailed = 26,
    SchemeNotApplied = 28,
    FmeoSchemeHint = 29,
    SettingsHint = 30,
    HelpFullName = 31,
    HelpLoginSection = 32,
    HelpFmeoSection = 33,
    HelpUserName = 34,
    HelpUserNameFixed = 35,
    HelpOldPassword = 36,
    HelpOldFmeoPassword = 37,
    HelpNewPassword = 38,
    HelpNewFmeoPassword = 39,
    HelpRepeatPassword = 40,
    HelpQuestion = 41,
    HelpAnswer = 42,
    HelpRemind = 43,
    QuestionNotFound = 44,
    AnswerMismatch = 45,
    PasswordResetNotice = 46,

    // Call sites.
    AlertStopped = 1002,
    AlertRestored = 1003,
    TemplateSaved = 1004,
    SchemeNotSelected = 1005,
    DayStripHighlights = 1006,
    ShowDayHighlights = 1008,
    UserCreated = 1017,
    NeedNameForQuestion = 1018,
    UserNameTaken = 1019,
    CreateUserError = 1020,
    FullNameTaken = 1021,
    CreateUserFullNameError = 1022,
    NeedCurrentUserName = 1023,
    NeedOldPassword = 1024,
    NeedOldFmeoPassword = 1025,
    AuthenticationFailed = 1026,
    NoUsersToChange = 1027,
    ChangeFailed = 1028,
    QuestionsFound = 1029,
    QuestionShown = 1030,
    NoQuestionFound = 1031,
    EnterQuestion = 1032,
    EnterAnswer = 1033,
    PasswordReset = 1034,
    SameAnswer = 1035,
    AnswerNoMatch = 1036,
    AnswerNoRecord = 1037,
    ResetFailed = 1038,
    FullNameTooShort = 1039,
    UserNameTooShort = 1040,
    PasswordTooShort = 1041,
    PasswordsDiffer = 1042,
    FmeoPasswordTooShort = 1043,
    FmeoSameAsLogin = 1044,
    FmeoPasswordsDiffer = 1045,
    QuestionTooShort = 1046,
    AnswerTooShort = 1047,
    NothingCheckedXls = 1049,
    NothingCheckedDoc = 1050,
    NothingCheckedTxt = 1051,
    NoUsersCreateFirst = 1053,
    DeleteDayHighlight = 1055,
    DeleteScheme = 1057,
    ExitFmeo = 1058,
    LoginChanged = 1063,
    ListAll = 1064,
    EventSaveFailed = 1080,
    EventDeleteFailed = 1081,
    AttachmentCopyFailed = 1082,
    NoProgramForFile = 1083,
    QuickSaveFailed = 1084,
    DayLineDeleteFailed = 1085,
    // A diary that could not be read is never passed off as an empty one.
    LoginReadFailed = 1090,
    FirstRunReadFailed = 1091,
    AccountsReadFailed = 1092,
    MonthReadFailed = 1093,
    ExportWriteFailed = 1120,
    ExportOpenFailed = 1121,
    ListReadFailed = 1122,
    SchemeWriteFailed = 1400,
    DiaryOpenCause = 1500,
    RestoreOffer = 1501,
    RestoreFailed = 1502,
    BackupWritten = 1503,
    BackupFailed = 1504,
    ConfirmRestore = 1505,
    DiaryRestored = 1506,
    NoBackups = 1507,
    BackupUnusable = 1508,
    DiaryTooNew = 1600,
    IcsExported = 1601,
    IcsExportFailed = 1602,
    IcsImported = 1603,
    IcsImportFailed = 1604,
    AutostartChangeFailed = 1700,
};
} // namespace Msg

// The text of a message number (empty for a number without one).
QString MessageText(int number);

// True for the catalogue numbers, whose texts no caller replaces.
constexpr bool IsCatalogueMessage(int number)
{
    return number > 0 && number < 1000;
}
