#include "core/project/settingsinput.h"

namespace {

// The text as the findings read it: the stored bytes as the window would show them, with each character
// above U+00FF that a text file gave in place of the U+0000 its 0x00 reads back as, so that a finding
// names it (an emoji among them: both halves of its UTF-16 pair).
QString textForFindings(const QByteArray &bytes, const std::optional<QString> &typed)
{
    QString text = decodeMenuText(bytes);
    if (typed) {
        for (qsizetype i = 0; i < text.size() && i < typed->size(); ++i) {
            if ((*typed)[i].unicode() > 0xFF)
                text[i] = (*typed)[i];
        }
    }
    return text;
}

template <typename T>
void takeIfGiven(std::optional<T> &value, const std::optional<T> &later)
{
    if (later)
        value = later;
}

} // namespace

void SettingsInput::overrideWith(const SettingsInput &later)
{
    takeIfGiven(variant, later.variant);
    takeIfGiven(borderColour, later.borderColour);
    takeIfGiven(backgroundColour, later.backgroundColour);
    takeIfGiven(textColour, later.textColour);
    for (int bank = 0; bank < MaxBanks; ++bank)
        takeIfGiven(keys[bank], later.keys[bank]);
    if (later.text) {
        text = later.text;
        typedText = later.typedText;
    }
}

MenuFields SettingsInput::givenFields() const
{
    MenuFields fields;
    fields.borderColour = borderColour.has_value();
    fields.backgroundColour = backgroundColour.has_value();
    fields.textColour = textColour.has_value();
    for (int bank = 0; bank < MaxBanks; ++bank)
        fields.keys[bank] = keys[bank].has_value();
    fields.text = text.has_value();
    return fields;
}

SettingsInput mergedSettings(const QList<SettingsInput> &sources)
{
    SettingsInput merged;
    for (const SettingsInput &source : sources)
        merged.overrideWith(source);
    return merged;
}

SettingsInput imageSettings(OsVariant variant, const MenuSettings &menu, const QString &source)
{
    SettingsInput input;
    input.source = source;
    input.variant = variant;
    input.borderColour = menu.borderColour;
    input.backgroundColour = menu.backgroundColour;
    input.textColour = menu.textColour;
    const OsImageLayout &layout = osImageLayout(variant);
    for (int bank = 0; bank < MaxBanks; ++bank) {
        if (layout.keyOffsets[bank] != NoOffset)
            input.keys[bank] = menu.keys[bank];
    }
    input.text = menu.textBytes;
    return input;
}

MenuSettings SettingsInput::menuSettings() const
{
    MenuSettings menu;
    menu.borderColour = borderColour.value_or(menu.borderColour);
    menu.backgroundColour = backgroundColour.value_or(menu.backgroundColour);
    menu.textColour = textColour.value_or(menu.textColour);
    for (int bank = 0; bank < MaxBanks; ++bank)
        menu.keys[bank] = keys[bank].value_or(menu.keys[bank]);
    if (text) {
        // Stored byte for byte; the findings about the text read it as the window would show it.
        menu.textBytes = text;
        menu.text = textForFindings(*text, typedText);
    }
    return menu;
}
