// The program's own tables (menus, accelerators, dialog templates) as JSON texts.
//
// Each table is checked entry by entry before anything of it is used; one bad entry refuses the
// whole table, so a mistake shows at once rather than as a missing item somewhere.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <initializer_list>

#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Resources.h"

namespace qm::platform {
namespace {

// Turns JSON texts into menu, accelerator and dialog templates. The Load functions fetch a
// resource's bytes by id and pass them to the matching Parse function, which can also be called
// directly on a text. Parsing goes from the root object through its arrays to single entries. At
// each level the key names are checked against a list and small readers fill the fields with range
// checks. A reader reports a fault by returning false, which each caller passes up until the Parse
// function returns nothing and drops what was built. No state is kept between calls.
constexpr size_t kMaxTableBytes = 256 * 1024;
constexpr qsizetype kMaxEntries = 512;
constexpr qsizetype kMaxText = 1024;
constexpr int kMaxMenuDepth = 4;

// The size is tested before Qt sees the text, so an oversized table costs no parsing. Exactly
// 262144 bytes still pass. The root must be an object; a text whose root is an array is refused
// even if it is valid JSON.
std::optional<QJsonObject> ParseRoot(std::string_view text) {
    if (text.size() > kMaxTableBytes) {
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text.data(), qsizetype(text.size())), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::nullopt;
    }
    return doc.object();
}

// Only the named keys (and "comment") may appear: a misspelt key is an error, not a default.
bool OnlyKeys(const QJsonObject& object, std::initializer_list<const char*> keys) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        bool known = key == QLatin1String("comment");
        for (const char* k : keys) {
            known = known || key == QLatin1String(k);
        }
        if (!known) {
            return false;
        }
    }
    return true;
}

// An integral number in [low, high]; `fallback` when the key is absent.
bool ReadInt(const QJsonObject& object, const char* key, int low, int high, int fallback, int& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    // Undefined means the key is absent. A key written with null is a different value, so it fails
    // the type test below instead of taking the fallback.
    if (value.isUndefined()) {
        out = fallback;
        return true;
    }
    if (!value.isDouble()) {
        return false;
    }
    const double d = value.toDouble();
    // JSON numbers arrive as doubles: 5.0 passes as 5, 5.5 fails the floor test. The range must be
    // tested before the cast, because converting a double that does not fit an int is undefined
    // behaviour.
    if (!std::isfinite(d) || d != std::floor(d) || d < low || d > high) {
        return false;
    }
    out = int(d);
    return true;
}

// Only true and false count as booleans; 0, 1, null or "true" refuse the table. Each caller
// chooses what an absent key means.
bool ReadBool(const QJsonObject& object, const char* key, bool fallback, bool& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) {
        out = fallback;
        return true;
    }
    if (!value.isBool()) {
        return false;
    }
    out = value.toBool();
    return true;
}

// Texts are 8-bit in the program; the tables are UTF-8 and hold only Latin-1 characters.
bool ReadText(const QJsonObject& object, const char* key, bool required, std::string& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) {
        out.clear();
        // An absent optional text reads as empty. A required one needs the key, but an empty
        // string satisfies it.
        return !required;
    }
    if (!value.isString()) {
        return false;
    }
    const QString s = value.toString();
    if (s.size() > kMaxText) {
        return false;
    }
    out.clear();
    for (QChar c : s) {
        // One UTF-16 unit becomes one byte: é (U+00E9) is stored as the single byte 0xE9, while
        // the euro sign (U+20AC) is refused. Characters beyond 16 bits are refused as well, since
        // both of their surrogates lie above 0xFF.
        if (c.unicode() > 0xFF || c.unicode() == 0) {
            return false;
        }
        out.push_back(char(uint8_t(c.unicode())));
    }
    return true;
}

// Arrays have no fallback: an absent key is not an array and fails, while an empty array passes.
// The entry limit holds for each array by itself, not for a table's nested menus together.
bool ReadArray(const QJsonObject& object, const char* key, QJsonArray& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray()) {
        return false;
    }
    out = value.toArray();
    return out.size() <= kMaxEntries;
}

// Declared ahead because items and item lists call each other for nested popups.
bool ParseMenuItems(const QJsonArray& array, int depth, std::vector<MenuItemTemplate>& out);

bool ParseMenuItem(const QJsonValue& value, int depth, MenuItemTemplate& item) {
    if (!value.isObject()) {
        return false;
    }
    const QJsonObject o = value.toObject();
    if (!OnlyKeys(o, {"id", "text", "separator", "items"})) {
        return false;
    }
    if (!ReadBool(o, "separator", false, item.separator)) {
        return false;
    }
    // A separator may carry nothing else but a comment. With "separator" and "text" the object has
    // 2 keys where 1 is expected, so it is refused. An explicit false goes on as an ordinary item.
    if (item.separator) {
        return o.size() == 1 + (o.contains(QLatin1String("comment")) ? 1 : 0);
    }
    if (!ReadText(o, "text", true, item.text)) {
        return false;
    }
    if (o.contains(QLatin1String("items"))) {
        QJsonArray items;
        item.popup = true;
        // A popup has no command of its own, so an id beside its items is an error. Bar popups are
        // parsed at depth 1 and their items at depth 2. Popups may therefore stand at depths 1 to
        // 3, and items at depth 4 can only be commands or separators. This limit also bounds the
        // recursion.
        return !o.contains(QLatin1String("id")) && depth < kMaxMenuDepth && ReadArray(o, "items", items) &&
               ParseMenuItems(items, depth + 1, item.items);
    }
    // ReadInt accepts an absent key, so the presence of the id is tested separately. An id of 0 is
    // allowed when it is written out.
    return o.contains(QLatin1String("id")) && ReadInt(o, "id", 0, 0xFFFF, 0, item.id);
}

// On failure `out` still holds the items read before the bad one, so callers must discard it.
bool ParseMenuItems(const QJsonArray& array, int depth, std::vector<MenuItemTemplate>& out) {
    out.clear();
    for (const QJsonValue& value : array) {
        MenuItemTemplate item;
        if (!ParseMenuItem(value, depth, item)) {
            return false;
        }
        out.push_back(std::move(item));
    }
    return true;
}

struct KeyName {
    const char* name;
    uint16_t key;
};
constexpr KeyName kKeyNames[] = {
    {"Space", VK_SPACE},   {"Enter", VK_RETURN},  {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},     {"Backspace", VK_BACK},
    {"Delete", VK_DELETE}, {"Insert", VK_INSERT}, {"Home", VK_HOME},     {"End", VK_END},     {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT}, {"Left", VK_LEFT},     {"Up", VK_UP},         {"Right", VK_RIGHT}, {"Down", VK_DOWN},
};

// "A".."Z" and "0".."9" are their own codes; "F1".."F24" and the names above.
std::optional<uint16_t> KeyFromName(const QString& name) {
    // A single character is settled here, so "F" is the letter and never reaches the function key
    // test. Lower-case letters are refused.
    if (name.size() == 1) {
        const char16_t c = name.at(0).unicode();
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
            return uint16_t(c);
        }
        return std::nullopt;
    }
    // "F12" gives n = 12 and so VK_F1 + 11; "F25" and "F05" are refused. A name of two or three
    // characters starting with F is decided here, so such a name added to the table above would
    // never be found.
    if (name.size() <= 3 && name.startsWith(QLatin1Char('F'))) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24 && !name.mid(1).startsWith(QLatin1Char('0'))) {
            return uint16_t(VK_F1 + n - 1);
        }
        return std::nullopt;
    }
    for (const KeyName& k : kKeyNames) {
        if (name == QLatin1String(k.name)) {
            return k.key;
        }
    }
    return std::nullopt;
}

bool ParseAccelEntry(const QJsonValue& value, AccelEntry& entry) {
    if (!value.isObject()) {
        return false;
    }
    const QJsonObject o = value.toObject();
    if (!OnlyKeys(o, {"key", "modifiers", "command"}) || !o.value(QLatin1String("key")).isString()) {
        return false;
    }
    const auto key = KeyFromName(o.value(QLatin1String("key")).toString());
    int command = 0;
    if (!key || !o.contains(QLatin1String("command")) || !ReadInt(o, "command", 0, 0xFFFF, 0, command)) {
        return false;
    }
    // The key is a virtual-key code, not a character, and the flag says so. The modifiers are
    // added to this value below.
    entry.flags = ACCEL_VIRTKEY;
    entry.key = *key;
    entry.command = uint16_t(command);
    const QJsonValue modifiers = o.value(QLatin1String("modifiers"));
    if (modifiers.isUndefined()) {
        return true;
    }
    if (!modifiers.isArray()) {
        return false;
    }
    for (const QJsonValue& m : modifiers.toArray()) {
        const QString name = m.toString();
        uint8_t flag = 0;
        if (name == QLatin1String("Ctrl"))
            flag = ACCEL_CONTROL;
        else if (name == QLatin1String("Shift"))
            flag = ACCEL_SHIFT;
        else if (name == QLatin1String("Alt"))
            flag = ACCEL_ALT;
        // An unknown name, or an element that is not a string (read as an empty text), leaves the
        // flag at 0. A modifier given twice finds its bit already set. Either refuses the entry.
        if (flag == 0 || (entry.flags & flag) != 0) {
            return false;
        }
        entry.flags = uint8_t(entry.flags | flag);
    }
    return true;
}

struct KindName {
    const char* name;
    ControlKind kind;
};
constexpr KindName kKindNames[] = {
    {"PushButton", ControlKind::PushButton},
    {"DefPushButton", ControlKind::DefPushButton},
    {"CheckBox", ControlKind::CheckBox},
    {"AutoRadioButton", ControlKind::AutoRadioButton},
    {"Static", ControlKind::Static},
    {"StaticCentre", ControlKind::StaticCentre},
    {"StaticSunken", ControlKind::StaticSunken},
    {"Edit", ControlKind::Edit},
    {"MultiLineEdit", ControlKind::MultiLineEdit},
    {"GroupBox", ControlKind::GroupBox},
    {"Frame", ControlKind::Frame},
};

// Dialog units are 16-bit in templates; sizes are never negative.
bool ReadGeometry(const QJsonObject& o, int& x, int& y, int& cx, int& cy) {
    return ReadInt(o, "x", -32768, 32767, 0, x) && ReadInt(o, "y", -32768, 32767, 0, y) &&
           ReadInt(o, "cx", 0, 32767, 0, cx) && ReadInt(o, "cy", 0, 32767, 0, cy);
}

bool ParseControl(const QJsonValue& value, ControlTemplate& control) {
    if (!value.isObject()) {
        return false;
    }
    const QJsonObject o = value.toObject();
    if (!OnlyKeys(o, {"kind", "id", "text", "x", "y", "cx", "cy", "group", "visible", "disabled", "noWrap"})) {
        return false;
    }
    // A missing kind or one that is not a string becomes an empty text, which matches no name, so
    // every control must state its kind.
    const QString kind = o.value(QLatin1String("kind")).toString();
    bool found = false;
    for (const KindName& k : kKindNames) {
        if (kind == QLatin1String(k.name)) {
            control.kind = k.kind;
            found = true;
        }
    }
    // The chain stops at the first bad field. An absent id becomes -1, which may also be written
    // out, and controls are visible unless the table says otherwise.
    return found && ReadInt(o, "id", -1, 0xFFFF, -1, control.id) && ReadText(o, "text", false, control.text) &&
           ReadGeometry(o, control.x, control.y, control.cx, control.cy) &&
           ReadBool(o, "group", false, control.group) && ReadBool(o, "visible", true, control.visible) &&
           ReadBool(o, "disabled", false, control.disabled) && ReadBool(o, "noWrap", false, control.noWrap);
}

}  // namespace

std::optional<MenuTemplate> ParseMenuTemplate(std::string_view text) {
    const auto root = ParseRoot(text);
    QJsonArray popups;
    // The root is tested first because the later conditions dereference it.
    if (!root || !OnlyKeys(*root, {"popups"}) || !ReadArray(*root, "popups", popups)) {
        return std::nullopt;
    }
    MenuTemplate menu;
    for (const QJsonValue& value : popups) {
        MenuItemTemplate popup;
        // The bar holds popups only.
        if (!ParseMenuItem(value, 1, popup) || !popup.popup) {
            return std::nullopt;
        }
        menu.popups.push_back(std::move(popup));
    }
    return menu;
}

// An absent resource and a malformed one both give nothing, so a caller cannot tell them apart.
std::optional<MenuTemplate> LoadMenuTemplate(int id) {
    const auto bytes = LoadResource(ResourceType::Menu, id);
    if (!bytes) {
        return std::nullopt;
    }
    // The view points into `bytes`, which lives until the return; the template holds its own
    // copies of the texts.
    return ParseMenuTemplate(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::optional<AccelTable> ParseAcceleratorTable(std::string_view text) {
    const auto root = ParseRoot(text);
    QJsonArray entries;
    if (!root || !OnlyKeys(*root, {"entries"}) || !ReadArray(*root, "entries", entries)) {
        return std::nullopt;
    }
    AccelTable table;
    for (const QJsonValue& value : entries) {
        AccelEntry entry;
        if (!ParseAccelEntry(value, entry)) {
            return std::nullopt;
        }
        table.entries.push_back(entry);
    }
    return table;
}

std::optional<AccelTable> LoadAcceleratorResource(int id) {
    const auto bytes = LoadResource(ResourceType::Accelerators, id);
    if (!bytes) {
        return std::nullopt;
    }
    return ParseAcceleratorTable(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// The id is not part of the text, and an "id" key at the root is refused. The caller's value is
// stored unchecked.
std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, int id) {
    const auto root = ParseRoot(text);
    if (!root || !OnlyKeys(*root, {"caption", "x", "y", "cx", "cy", "modalFrame", "thinBorder", "child", "controls"})) {
        return std::nullopt;
    }
    DialogTemplate dialog;
    dialog.id = id;
    QJsonArray controls;
    // A dialog has a modal frame unless the table turns it off, while the thin border and child
    // settings must be turned on. "controls" must be present even when it is empty.
    if (!ReadText(*root, "caption", false, dialog.caption) ||
        !ReadGeometry(*root, dialog.x, dialog.y, dialog.cx, dialog.cy) ||
        !ReadBool(*root, "modalFrame", true, dialog.modalFrame) ||
        !ReadBool(*root, "thinBorder", false, dialog.thinBorder) || !ReadBool(*root, "child", false, dialog.child) ||
        !ReadArray(*root, "controls", controls)) {
        return std::nullopt;
    }
    for (const QJsonValue& value : controls) {
        ControlTemplate control;
        if (!ParseControl(value, control)) {
            return std::nullopt;
        }
        dialog.controls.push_back(std::move(control));
    }
    return dialog;
}

std::optional<DialogTemplate> LoadDialogResource(int id) {
    const auto bytes = LoadResource(ResourceType::Dialog, id);
    if (!bytes) {
        return std::nullopt;
    }
    return ParseDialogTemplate(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), id);
}

}  // namespace qm::platform
