/*
 * Keeps the table that maps each message number to its English text, and looks a number up to
 * return its translation. The texts are marked with QT_TRANSLATE_NOOP under the "Messages"
 * context, so translation tools can collect them, while MessageText translates them at run time
 * under the same context. The table is not in numeric order (18 follows 9, 17 follows 13). Several
 * numbers carry identical texts (9 and 18; 13 and 17; 1049 to 1051; 1090 to 1093; 1036 and 1037),
 * each as its own entry so that every number finds a text. A lookup is a linear scan, with no
 * index or sorting to maintain.
 */
#include "Messages.h"

#include <QCoreApplication>

namespace {

// One row of the table; the rows are plain aggregates built from literals, so the table needs no
// construction code.
struct Entry
{
    // The key MessageText compares against. Each number appears at most once in the table, so the
    // first match the scan finds is the only one, and row order does not affect the result.
    int number;
    // The untranslated English text, which is also the source string handed to translate. It
    // points to a string literal, so the row owns nothing. Placeholders such as %1 and %2 stay in
    // the text for the caller to fill.
    const char *text;
};

// Line breaks are "\n"; texts are kept letter for letter.
const Entry kMessages[] = {
    {1, QT_TRANSLATE_NOOP("Messages", "Are you sure you want to remove the attached file?")},
    {2, QT_TRANSLATE_NOOP("Messages", "Edit window will close now...\nPress\n'Cancel' to Return;\n'NO' to Discard changes and close;\n'OK' to Save changes and close.")},
    {3, QT_TRANSLATE_NOOP("Messages", "Delete this Event?")},
    {4, QT_TRANSLATE_NOOP("Messages", "Data saved, but unable to refresh day!\nTry forced refresh by changing calendar year or month and coming back to current month")},
    {5, QT_TRANSLATE_NOOP("Messages", "Please enter User Name\n\nCreate New user name?\nPlease use \"Settings\" button")},
    {6, QT_TRANSLATE_NOOP("Messages", "Login failed!\n\nInvalid User Name or Password.\n\nUse only the User Names and Passwords present in this installation.\n\nUser Names and Passwords from an exported diary may not work.\n\nIf you do not remember user name or password, please use \"Settings\" button.")},
    {7, QT_TRANSLATE_NOOP("Messages", "Exit ChronoLeaf Login?")},
    {8, QT_TRANSLATE_NOOP("Messages", "Wrong key pressed!")},
    {9, QT_TRANSLATE_NOOP("Messages", "You may click on the Month Name or Year in the dropped down calendar, for easy scrolling")},
    {18, QT_TRANSLATE_NOOP("Messages", "You may click on the Month Name or Year in the dropped down calendar, for easy scrolling")},
    {10, QT_TRANSLATE_NOOP("Messages", "Open Event in Edit Window to Add to Templates")},
    {11, QT_TRANSLATE_NOOP("Messages", "Can not select that node")},
    {12, QT_TRANSLATE_NOOP("Messages", "An error has occured. Record could not be populated")},
    {13, QT_TRANSLATE_NOOP("Messages", "Failed to make connection to a required file.  System can not login\n\nThis may be due to:\n(1) An instance of the application is already running eiher visibly or in computer memory\n(2) The installation is corrupt\n\nPlease restart your computer.  If the problem persist, you need to reinstall ChronoLeaf")},
    {17, QT_TRANSLATE_NOOP("Messages", "Failed to make connection to a required file.  System can not login\n\nThis may be due to:\n(1) An instance of the application is already running eiher visibly or in computer memory\n(2) The installation is corrupt\n\nPlease restart your computer.  If the problem persist, you need to reinstall ChronoLeaf")},
    {14, QT_TRANSLATE_NOOP("Messages", "Please enter Password\n\nForgot password?\nPlease use \"Settings\" button")},
    {15, QT_TRANSLATE_NOOP("Messages", "Double-Click on 'New...' to enter the details of events for the day\n\nYou may also Right-Click, Drag and Drop, Click and Edit, Press Enter ...")},
    {16, QT_TRANSLATE_NOOP("Messages", "Delete selected Event?\n\n")},
    {19, QT_TRANSLATE_NOOP("Messages", "Do you want to select all templates that comes under this node?")},
    {20, QT_TRANSLATE_NOOP("Messages", "This will replace all text and settings you have entered in edit wondow with that from the template selected\n\nDo you want to continue?")},
    {21, QT_TRANSLATE_NOOP("Messages", "Do you want to delete the Event?\nThis action can not be undone")},
    {22, QT_TRANSLATE_NOOP("Messages", "Copy file to ChronoLeaf's Repository folder?\nPress NO to store only a link to the file in the present location")},
    {23, QT_TRANSLATE_NOOP("Messages", "File missing!")},
    {24, QT_TRANSLATE_NOOP("Messages", "Do you want to open the file?")},
    {26, QT_TRANSLATE_NOOP("Messages", "Verification failed!\n\nInvalid User Name or Password.\n\nUse only the User Names and Passwords present in this installation.\n\nUser Names and Passwords from an exported diary may not work.\n\nIf you do not remember user name or password, please use \"Settings\" button")},
    {28, QT_TRANSLATE_NOOP("Messages", "This calendar setup will remain not applicable until it is selected again!")},
    {29, QT_TRANSLATE_NOOP("Messages", "To make a Calendar Scheme For Your Eyes Only,\nRight Mouse Click on the scheme name and Press 'Set FMEO'")},
    {30, QT_TRANSLATE_NOOP("Messages", "Click on the down arrow to the right to select settings to change")},
    {31, QT_TRANSLATE_NOOP("Messages", "Enter User 's Full Name")},
    {32, QT_TRANSLATE_NOOP("Messages", "Below this, provide the user name and password to enter while login to ChronoLeaf.")},
    {33, QT_TRANSLATE_NOOP("Messages", "Below this, provide a separate password to access the entries marked as \"For My Eyes Only\".\nChronoLeaf allow its users to have entries which are personal and require double password entry to access.\nThis is to provide felxibility in the event of ChronoLeaf being used with login password shared among many users.")},
    {34, QT_TRANSLATE_NOOP("Messages", "Enter user name to login.  If you can not remember your user name, enter User Full Name above and press Reset Password button.")},
    {35, QT_TRANSLATE_NOOP("Messages", "This user name is automatically fixed as the login user name.  It is not possible to change this.")},
    {36, QT_TRANSLATE_NOOP("Messages", "Enter the password currently used to login.  If creating new login, this may be left blank.")},
    {37, QT_TRANSLATE_NOOP("Messages", "Enter the password currently used for FMEO.  If creating new login, this may be left blank.")},
    {38, QT_TRANSLATE_NOOP("Messages", "Enter New Password")},
    {39, QT_TRANSLATE_NOOP("Messages", "Enter new password.  We recommend separate login password and FMEO password.")},
    {40, QT_TRANSLATE_NOOP("Messages", "Repeat password exactly like you have entered above.")},
    {41, QT_TRANSLATE_NOOP("Messages", "Enter a question such as \"What I like about myself\".  Do not use questions like \"What is my sun sign?\" for which, answer can be easily guessed within a few tries.")},
    {42, QT_TRANSLATE_NOOP("Messages", "Enter an answer in one word to the question above and always remember the answer.")},
    {43, QT_TRANSLATE_NOOP("Messages", "Enter full name or user name and press this button to display the question.")},
    {44, QT_TRANSLATE_NOOP("Messages", "Could not find the question for the user full name or user name given.")},
    {45, QT_TRANSLATE_NOOP("Messages", "The answer does not match.")},
    {46, QT_TRANSLATE_NOOP("Messages", "Your password is reset to \"ChronoLeaf\"")},
    {1002, QT_TRANSLATE_NOOP("Messages", "Alert Stopped:\n[%1]")},
    {1003, QT_TRANSLATE_NOOP("Messages", "Alert Reset to Show:\n[%1]")},
    {1004, QT_TRANSLATE_NOOP("Messages", "Template Details Saved")},
    {1005, QT_TRANSLATE_NOOP("Messages", "Data saved.  But the calendar scheme is not selected to apply.  Please tick the check box against the calendar scheme to apply")},
    {1017, QT_TRANSLATE_NOOP("Messages", "Successfully created new user.\n\nYou may close this screen to Login to Chronoleaf using newly created user name and password")},
    {1018, QT_TRANSLATE_NOOP("Messages", "You need to enter the User Name or User Full Name to retreive the Question")},
    {1019, QT_TRANSLATE_NOOP("Messages", "This user name is already taken by another person using this diary,  Please enter another user name")},
    {1020, QT_TRANSLATE_NOOP("Messages", "An Error that the programers failed to trap has occured while creating user.  Close the ChronoLeaf and start again.  Sorry for the inconvenience")},
    {1021, QT_TRANSLATE_NOOP("Messages", "This user full name is already present in ChronoLeaf!  Please add letters to User Full Name to make it different")},
    {1022, QT_TRANSLATE_NOOP("Messages", "An Error that the programers failed to trap has occured while creating user.  Close the ChronoLeaf and start again.  Sorry for the inconvenience")},
    {1023, QT_TRANSLATE_NOOP("Messages", "Please enter current login User Name")},
    {1024, QT_TRANSLATE_NOOP("Messages", "Please enter current Password in Old Passowrd")},
    {1025, QT_TRANSLATE_NOOP("Messages", "Please enter current FMEO Password in Old FMEO Passowrd")},
    {1026, QT_TRANSLATE_NOOP("Messages", "Authentication failed!\nPlease note that User Name can not be changed.  Also, current login User Name needs to be entered in User Name feild and current password needs to be entered in Old Password feild\n\nIf you do not remember your current password, use \"Reset\" button to reset password")},
    {1027, QT_TRANSLATE_NOOP("Messages", "There are no users in this ChronoLeaf installation!\n\nIf this is a new installation or if you want to create a new user, use \"Create\" button")},
    {1028, QT_TRANSLATE_NOOP("Messages", "Could not authenticate user!\n\nChange failed.")},
    {1029, QT_TRANSLATE_NOOP("Messages", "%1 Questions found!\nTry giving exact values in User Full Name or User Name feilds")},
    {1030, QT_TRANSLATE_NOOP("Messages", "Question is displayed!\nProvide the correct answer and then press \" Reset Password\" button to reset the password to \"ChronoLeaf\" \nPlease note that we cannot show the old password. This will also help %1 identify that the password has been reset")},
    {1031, QT_TRANSLATE_NOOP("Messages", " No Questions Found!\nIf you do not remember user name, leave it blank\nTry giving more possible words in User Full Name seperated by space or comma")},
    {1032, QT_TRANSLATE_NOOP("Messages", "Please enter the Question (Upper or lower case  / spaces do not matter)")},
    {1033, QT_TRANSLATE_NOOP("Messages", "Please enter the Correct Answer (Upper or lower case  / spaces do not matter)")},
    {1034, QT_TRANSLATE_NOOP("Messages", "Your login password is reset to \"ChronoLeaf\"\nWe reccomend you Login [User Name: %1, Password: ChronoLeaf] and change your passwords immediately")},
    {1035, QT_TRANSLATE_NOOP("Messages", "Incredibly this installation contains more than one user with same question and same answer!\nYou need to contact other users who can log in and ask them to change their question and answer\nThis is a once in a million rare phenomenon")},
    {1036, QT_TRANSLATE_NOOP("Messages", "Answer, User Full Name or Question entered failed to match with the records!\nUse the button \"Remind\" to populate correct Full Name and Question and then try again with correct answer")},
    {1037, QT_TRANSLATE_NOOP("Messages", "Answer, User Full Name or Question entered failed to match with the records!\nUse the button \"Remind\" to populate correct Full Name and Question and then try again with correct answer")},
    {1038, QT_TRANSLATE_NOOP("Messages", "Reset password failed!\nPlease close this window and retry")},
    {1039, QT_TRANSLATE_NOOP("Messages", "User Full Name should be at least 4 characters long")},
    {1040, QT_TRANSLATE_NOOP("Messages", "User Name should be at least 4 characters long")},
    {1041, QT_TRANSLATE_NOOP("Messages", "New Password should be at least 4 characters long")},
    {1042, QT_TRANSLATE_NOOP("Messages", "New Password and Repeat Password Not Matching")},
    {1043, QT_TRANSLATE_NOOP("Messages", "New FMEO Password should be at least 4 characters long")},
    {1044, QT_TRANSLATE_NOOP("Messages", "FMEO Password and Login Password should not be the same")},
    {1045, QT_TRANSLATE_NOOP("Messages", "New FMEO Password and FMEO Repeat Password Not Matching")},
    {1046, QT_TRANSLATE_NOOP("Messages", "Password reminder question should be at least 4 characters long")},
    {1047, QT_TRANSLATE_NOOP("Messages", "Answer should be at least 4 characters long")},
    {1048, QT_TRANSLATE_NOOP("Messages", "This should create a file that can be imported in another ChronoLeaf installation to synchronize details entered\nThis feature is not available in this version.  Please check ChronoLeaf Web Page for free download of latest version of the software")},
    {1049, QT_TRANSLATE_NOOP("Messages", "No events selected to export!\nSelect all and export?")},
    {1050, QT_TRANSLATE_NOOP("Messages", "No events selected to export!\nSelect all and export?")},
    {1051, QT_TRANSLATE_NOOP("Messages", "No events selected to export!\nSelect all and export?")},
    {1053, QT_TRANSLATE_NOOP("Messages", "There are NO USERS in this installation!\n\nPress \"OK\" to create your new login name and password\n\nPress \"Cancel\" to continue as \"Default User\" (password is \"ChronoLeaf\")")},
    {1055, QT_TRANSLATE_NOOP("Messages", "Do you want to delete this day highlight?")},
    {1057, QT_TRANSLATE_NOOP("Messages", "Delete selected calendar scheme?")},
    {1058, QT_TRANSLATE_NOOP("Messages", "Exit FMEO?")},
    {1063, QT_TRANSLATE_NOOP("Messages", "Successfully changed login information\nPress OK to close screen")},
    {1064, QT_TRANSLATE_NOOP("Messages", "This will list all events entered between \n%1\n and \n%2")},
    {1080, QT_TRANSLATE_NOOP("Messages", "The entry could not be saved.\n\n%1")},
    {1081, QT_TRANSLATE_NOOP("Messages", "The event could not be deleted.\n\n%1")},
    {1082, QT_TRANSLATE_NOOP("Messages", "The file could not be copied to the Repository folder; the event keeps its previous file.\n\n%1")},
    {1083, QT_TRANSLATE_NOOP("Messages", "No program could be found to open the file:\n%1")},
    {1084, QT_TRANSLATE_NOOP("Messages", "The event could not be saved.\n\n%1")},
    {1085, QT_TRANSLATE_NOOP("Messages", "The event could not be deleted.\n\n%1")},
    {1090, QT_TRANSLATE_NOOP("Messages", "The diary could not be read.\n\n%1")},
    {1091, QT_TRANSLATE_NOOP("Messages", "The diary could not be read.\n\n%1")},
    {1092, QT_TRANSLATE_NOOP("Messages", "The diary could not be read.\n\n%1")},
    {1093, QT_TRANSLATE_NOOP("Messages", "The diary could not be read.\n\n%1")},
    {1120, QT_TRANSLATE_NOOP("Messages", "The export could not be written to\n%1\n\n%2\n\nNothing was changed; please check that the folder can be written to and that the disk is not full.")},
    {1121, QT_TRANSLATE_NOOP("Messages", "The events were exported to\n%1\n\nbut no program could be found to open this file.")},
    {1122, QT_TRANSLATE_NOOP("Messages", "The events could not be read from the diary, so nothing is listed.\nPlease try again; if this happens again, restart ChronoLeaf.")},
    {1400, QT_TRANSLATE_NOOP("Messages", "The change could not be written to the diary.\n\n%1")},
    {1600, QT_TRANSLATE_NOOP("Messages", "This diary was written by a newer version of ChronoLeaf, which stores more than this version knows.\n\nIt has been left unchanged. Please open it with the newer version of ChronoLeaf.")},
    {1601, QT_TRANSLATE_NOOP("Messages", "%1 event(s) exported to the iCalendar file\n%2")},
    {1602, QT_TRANSLATE_NOOP("Messages", "The iCalendar file could not be written.\n\n%1")},
    {1603, QT_TRANSLATE_NOOP("Messages", "Import from %1 finished.\n\n%2")},
    {1604, QT_TRANSLATE_NOOP("Messages", "The file could not be imported; nothing in the diary was changed.\n\n%1")},
};

} // namespace

// Scans the table for the number and returns its translated text; a number not in the table yields
// an empty string. For example, 23 returns the translation of "File missing!", and 1080 returns a
// text that still holds %1.
QString MessageText(int number)
{
    // The scan runs from the first row to the last and stops at the first matching number. With
    // the current table size, a missing number costs one pass over every row.
    for (const Entry &entry : kMessages) {
        // The context must match the one given to QT_TRANSLATE_NOOP, or the installed translations
        // are not found. With no matching translation, Qt returns the English source text
        // unchanged.
        if (entry.number == number)
            return QCoreApplication::translate("Messages", entry.text);
    }
    // Numbers with no row, such as 0 (TooManyWords), 1006, 1008, 1500 to 1508 and 1700, end here.
    // Their callers get an empty text and must supply their own.
    return {};
}
