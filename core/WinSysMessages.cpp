/*
 * Turns window messages, their parameters, key codes, mouse buttons, shift states and window
 * bounds into readable text. Most functions look a number up in a constant table and fall back to
 * the number itself, so unknown input still yields something useful. WindowsMessageToString tries
 * the low messages, then the program's own range through PrivateMessageName, then the remaining
 * named messages. The functions change no shared state and can be called in any order.
 */
#include "core/WinSysMessages.h"

#include <QStringList>

#include <array>

namespace WinSys {

namespace {

// Four is a minimum width: 70 gives "0046", while a larger number keeps its extra digits.
QString Hex4(uint32_t n) { return QStringLiteral("%1").arg(n, 4, 16, QLatin1Char('0')).toUpper(); }

// Indexed by the distance from CM_ChildTRichEditWideCaret, so the order must follow the numeric
// order of the constants up to CM_DirectoryBackup. A new message needs its name at the matching
// place and a larger array size. If only the size grows, the last entry becomes null without a
// compiler error.
constexpr std::array<const char *, 26> PrivateNames = {
    "CM_ChildTRichEditWideCaret", "CM_ChildTMemoWideCaret",   "CM_ExecuteDictionary",
    "CM_ExecuteAccounting",       "CM_ExecuteBackup",         "CM_ExecuteVerseList",
    "CM_ShutDown",                "CM_ExecuteSelLengthCheck", "CM_ExecuteSpellCheck",
    "CM_ExecuteNoteEdit",         "CM_Initialization",        "CM_EditorResize",
    "CM_BasicEditorFocus",        "CM_BasicEditorMwpBoxFocus", "CM_BasicEditorCheck",
    "CM_BasicEditorClearSelLength", "CM_RichBoxReloadThreshhold", "CM_RichBoxUpdateTitle",
    "CM_RichBoxSyncScroll",       "CM_RichBoxAdjustThreshHold", "CM_SetChildFocus",
    "CM_SetChildrenVisible",      "CM_ReadAudionBibleVerse",  "CM_CloseForm",
    "CM_EditorClose",             "CM_DirectoryBackup",
};

// Published names of messages 0..52; null where the number has no name.
constexpr std::array<const char *, 53> LowNames = {
    "WM_NULL",          "WM_CREATE",        "WM_DESTROY",      "WM_MOVE",          nullptr,
    "WM_SIZE",          "WM_ACTIVATE",      "WM_SETFOCUS",     "WM_KILLFOCUS",     nullptr,
    "WM_ENABLE",        "WM_SETREDRAW",     "WM_SETTEXT",      "WM_GETTEXT",       "WM_GETTEXTLENGTH",
    "WM_PAINT",         "WM_CLOSE",         "WM_QUERYENDSESSION", "WM_QUIT",       "WM_QUERYOPEN",
    "WM_ERASEBKGND",    "WM_SYSCOLORCHANGE", "WM_ENDSESSION",  "WM_SYSTEMERROR",   "WM_SHOWWINDOW",
    "WM_CTLCOLOR",      "WM_WININICHANGE",  "WM_DEVMODECHANGE", "WM_ACTIVATEAPP",  "WM_FONTCHANGE",
    "WM_TIMECHANGE",    "WM_CANCELMODE",    "WM_SETCURSOR",    "WM_MOUSEACTIVATE", "WM_CHILDACTIVATE",
    "WM_QUEUESYNC",     "WM_GETMINMAXINFO", nullptr,           "WM_PAINTICON",     "WM_ICONERASEBKGND",
    "WM_NEXTDLGCTL",    nullptr,            "WM_SPOOLERSTATUS", "WM_DRAWITEM",     "WM_MEASUREITEM",
    "WM_DELETEITEM",    "WM_VKEYTOITEM",    "WM_CHARTOITEM",   "WM_SETFONT",       "WM_GETFONT",
    "WM_SETHOTKEY",     "WM_GETHOTKEY",     nullptr,
};

// One row of the lookup tables below. They are searched from start to end, so rows need no
// particular order, but a number should appear only once in a table.
struct TNamedNumber {
    // Compared for equality only. Ranges and masks are not supported.
    int Number;
    // Points to a string literal, so nothing has to be freed.
    const char *Name;
};

// Other named messages; the name already carries its number where the
// published spelling does, otherwise the number is appended.
constexpr TNamedNumber OtherNames[] = {
    {70, "WM_WINDOWPOSCHANGING $0046"}, {71, "WM_WINDOWPOSCHANGED $0047"}, {129, "WM_NCCREATE $0081"},
    {130, "WM_NCDESTROY $0082"},        {131, "WM_NCCALCSIZE $0083"},       {132, "WM_NCHITTEST $0084"},
    {133, "WM_NCPAINT $0085"},          {135, "WM_GETDLGCODE  $0087"},      {183, "EM_SCROLLCARET $00B7"},
    {206, "EM_GetFirstVisibleLine $00CE"}, {215, "EM_CharFromPos $00D7"},   {256, "WM_KeyDown $0100"},
    {257, "WM_KeyUp $0101"},            {258, "WM_Char $0102"},             {273, "WM_COMMAND $0111"},
    {275, "WM_Timer $0113"},            {296, "WM_UPDATEUISTATE $0128"},    {311, "WM_CTLCOLORSCROLLBAR $0137"},
    {404, "LB_SETHORIZONTALEXTENT $0194"}, {641, "WM_IME_SETCONTEXT $0281"}, {642, "WM_IME_NOTIFY $0282"},
    {673, "WM_MOUSEHOVER $02A1"},       {675, "WM_MOUSELEAVE $02A3"},       {512, "WM_MOUSEMOVE $0200"},
    {513, "WM_LBUTTONDOWN $0201"},      {514, "WM_LBUTTONUP $0202"},        {515, "WM_LBUTTONDBLCLK $0203"},
    {516, "WM_RBUTTONDOWN $0204"},      {517, "WM_RBUTTONUP $0205"},        {518, "WM_RBUTTONDBLCLK $0206"},
    {519, "WM_MBUTTONDOWN $0207"},      {520, "WM_MBUTTONUP $0208"},        {521, "WM_MBUTTONDBLCLK $0209"},
    {522, "WM_MOUSEWHEEL $020A"},
};

// Values are compared whole. On Windows the low four bits of this parameter are used by the
// system, so a move started with the mouse can arrive as 0xF012, which matches no row and is shown
// as the unknown command 61458.
constexpr TNamedNumber SysCommandNames[] = {
    {0xF000, "SC_Size"},       {0xF00F, "SC_Separator"}, {0xF010, "SC_Move"},     {0xF020, "SC_Minimize"},
    {0xF030, "SC_Maximize"},   {0xF032, "SC_MaximizeFromWindowsToolBarUndocumented"},
    {0xF040, "SC_NextWindow"}, {0xF050, "SC_PrevWindow"}, {0xF060, "SC_Close"},   {0xF070, "SC_VScroll"},
    {0xF080, "SC_HScroll"},    {0xF090, "SC_MouseMenu"}, {0xF100, "SC_KeyMenu"},  {0xF110, "SC_Arrange"},
    {0xF120, "SC_Restore"},    {0xF130, "SC_TaskList"},  {0xF140, "SC_ScreenSave"}, {0xF150, "SC_HoyKey"},
    {0xF160, "SC_Default"},    {0xF170, "SC_MonitorPower"}, {0xF180, "SC_ContextHelp"},
};

// Holds control characters and virtual key codes side by side, so a number is named without
// knowing which of the two the caller meant. Letters and digits have no row and come out as
// hexadecimal.
constexpr TNamedNumber KeyNames[] = {
    {16, "Shift Key Code"},   {4, "Control D, Delete"}, {9, "Control I, Tab"},   {24, "Control X, Cut"},
    {3, "Control C, Copy"},   {5, "Control E, Erase to end of line"},             {12, "Control L, Delete Line"},
    {23, "Control V, Paste"}, {13, "ENTER"},            {17, "Control Key Code"}, {18, "Alt Key Code"},
    {32, "Space Bar"},        {35, "End Key"},          {36, "Home Key"},         {33, "PgUp"},
    {34, "PgDn"},             {37, "Left Arrow"},       {39, "Right Arrow"},      {38, "Up Arrow"},
    {40, "Key Down"},         {45, "Insert Key"},       {46, "Delete Key"},       {27, "Escape"},
    {8, "Backspace"},         {112, "F1"},              {113, "F2"},              {114, "F3"},
    {115, "F4"},              {116, "F5"},              {117, "F6"},              {118, "F7"},
    {119, "F8"},              {120, "F9"},              {121, "F10"},             {122, "F11"},
    {123, "F12"},             {187, "Key_Plus"},        {189, "Key_Minus"},       {93, "Key_Popup"},
};

} // namespace

QString PrivateMessageName(uint32_t Msg)
{
    // The range test protects the array index: the first constant maps to 0 and CM_DirectoryBackup
    // to the last name. A number outside gives an empty string, which WindowsMessageToString takes
    // as the sign to go on searching.
    if (Msg >= CM_ChildTRichEditWideCaret && Msg <= CM_DirectoryBackup)
        return QString::fromLatin1(PrivateNames[Msg - CM_ChildTRichEditWideCaret]);
    return QString();
}

QString WindowsMessageToString(int Msg)
{
    QString name;
    // The lower bound matters because Msg is signed and a negative value would index before the
    // table. The upper bound follows the table's size.
    if (Msg >= 0 && Msg < int(LowNames.size())) {
        const char *low = LowNames[Msg];
        name = QString::fromLatin1(low ? low : "??") + QStringLiteral(" $") + Hex4(uint32_t(Msg));
    } else if (const QString priv = PrivateMessageName(uint32_t(Msg)); !priv.isEmpty()) {
        // Private names are shown without their number, unlike the messages in the other two
        // tables.
        name = priv;
    } else {
        // The search runs to the end without stopping, so if a number were listed twice the later
        // row would win. The names already contain their number, and nothing is appended: 256
        // gives "WM_KeyDown $0100".
        for (const TNamedNumber &n : OtherNames)
            if (n.Number == Msg)
                name = QString::fromLatin1(n.Name);
        // An empty name means that no table knows the message, so the hexadecimal number alone
        // identifies it.
        if (name.isEmpty())
            name = QStringLiteral("$") + Hex4(uint32_t(Msg));
    }
    return name.trimmed();
}

QString WindowMessageWParamToStr(int Msg, uintptr_t WParam)
{
    // Only system commands have named parameters. For other messages the parameter is printed in
    // decimal, so 13 gives "13" even when it is a key code.
    if (uint32_t(Msg) != WM_SYSCOMMAND)
        return QString::number(WParam);
    // For WM_SYSCOMMAND with 0xF060 this finds "SC_Close".
    for (const TNamedNumber &n : SysCommandNames)
        if (uintptr_t(n.Number) == WParam)
            return QString::fromLatin1(n.Name);
    return QStringLiteral("WM_SysCommand: Unknown Command ") + QString::number(WParam);
}

QString WindowsKeyCodeToString(uint16_t Key)
{
    // The first match wins: 112 gives "F1". Key 65 has no row and falls through to "$0041".
    for (const TNamedNumber &n : KeyNames)
        if (n.Number == Key)
            return QString::fromLatin1(n.Name);
    return QStringLiteral("$") + Hex4(Key);
}

QString WindowsMouseButtonToString(TMouseButton Button)
{
    switch (Button) {
    case mbLeft: return QStringLiteral("mbLeft");
    case mbRight: return QStringLiteral("mbRight");
    case mbMiddle: return QStringLiteral("mbMiddle");
    }
    // Reached when the value is none of the three named buttons, which a cast from a number can
    // produce. The result is then an empty string.
    return QString();
}

QString WindowsShiftStateToString(TShiftState Shift)
{
    // The position of each name must equal the number of its TShiftStateMember, because the loop
    // converts the index straight into a member. A new member needs its name here and a higher
    // loop limit.
    static const char *const names[] = {"ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"};
    QStringList present;
    for (int i = 0; i < 7; ++i)
        if (Shift.Contains(TShiftStateMember(i)))
            present << QString::fromLatin1(names[i]);
    // The brackets make an empty state visible as "<>". Shift held with the left button gives
    // "<ssShift ssLeft>", in table order whatever the order of pressing.
    return QLatin1Char('<') + present.join(QLatin1Char(' ')) + QLatin1Char('>');
}

QString WindowToStr(const TWindow &Window)
{
    // Starts with a blank so that it can be appended directly to other text. The top edge comes
    // before the left one: T 10, L 20, W 300, H 200 gives " T: 10 L: 20 W: 300 H: 200".
    return QStringLiteral(" T: %1 L: %2 W: %3 H: %4").arg(Window.T).arg(Window.L).arg(Window.W).arg(Window.H);
}

} // namespace WinSys
