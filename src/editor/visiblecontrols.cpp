/*
 * Swaps control characters for visible symbols and back, one UTF-16 unit for one, so a text, its
 * visible form and the flags share the same indexes. Two inverse character mappings do the work,
 * and the text functions apply them position by position. The flags set on the way out decide what
 * is converted on the way back, so they must stay aligned with the visible text.
 */
#include "visiblecontrols.h"

namespace mhs {

namespace {

constexpr char16_t LineFeedSymbol = u'\u21B5';      // ↵
constexpr char16_t TabSymbol = u'\u2192';           // →
constexpr char16_t ControlPictures = u'\u2400';     // ␀, the first of 32 control pictures
constexpr char16_t DeleteSymbol = u'\u2421';        // ␡
constexpr char16_t LineSeparatorSymbol = u'\u2424'; // ␤
constexpr char16_t ParagraphSymbol = u'\u204B';     // ⁋

} // namespace

QChar controlSymbol(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\n')
        return QChar(LineFeedSymbol);
    if (u == u'\t')
        return QChar(TabSymbol);
    // Line feed and tab must be handled before this range, which would give them control pictures.
    // A carriage return gives 0x2400 + 0x0D = 0x240D.
    if (u < 0x20)
        return QChar(char16_t(ControlPictures + u));
    if (u == 0x7F)
        return QChar(DeleteSymbol);
    if (u == 0x2028)
        return QChar(LineSeparatorSymbol);
    if (u == 0x2029)
        return QChar(ParagraphSymbol);
    return {};
}

std::optional<QChar> symbolControl(QChar s)
{
    const char16_t u = s.unicode();
    if (u == LineFeedSymbol)
        return QChar(u'\n');
    if (u == TabSymbol)
        return QChar(u'\t');
    // 0x2409 and 0x240A are excluded because controlSymbol never produces them.
    if (u >= ControlPictures && u < ControlPictures + 0x20 && u != ControlPictures + u'\n' &&
        u != ControlPictures + u'\t')
        return QChar(char16_t(u - ControlPictures));
    if (u == DeleteSymbol)
        return QChar(char16_t(0x7F));
    if (u == LineSeparatorSymbol)
        return QChar(char16_t(0x2028));
    if (u == ParagraphSymbol)
        return QChar(char16_t(0x2029));
    return std::nullopt;
}

VisibleText toVisibleText(const QString &text)
{
    VisibleText visible{text, std::vector<bool>(std::size_t(text.size()), false)};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const QChar symbol = controlSymbol(text.at(i)); !symbol.isNull()) {
            visible.text[i] = symbol;
            visible.symbols[std::size_t(i)] = true;
        }
    }
    return visible;
}

QString fromVisibleText(const QString &visible, const std::vector<bool> &symbols)
{
    QString text = visible;
    // Characters beyond a shorter flag list stay unchanged.
    for (qsizetype i = 0; i < text.size() && std::size_t(i) < symbols.size(); ++i) {
        if (!symbols[std::size_t(i)])
            continue;
        // A marked character that is no known symbol is also kept.
        if (const std::optional<QChar> control = symbolControl(text.at(i)))
            text[i] = *control;
    }
    return text;
}

} // namespace mhs
