#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace mhs {

// A line of text shows line breaks, tabs and the other control characters as nothing or as
// spaces. The grid shows each as a symbol instead: a line feed as ↵, a tab as →, the others
// as their Unicode control pictures (␍ for a carriage return). Since the symbols can also be
// ordinary characters of a text (→ is common in Japanese), a visible text marks which of its
// characters stand for control characters.
struct VisibleText
{
    QString text;
    std::vector<bool> symbols; // one per character of text: true where it stands for a control
};

// The symbol that shows control character c, or a null QChar when c is shown as it is.
QChar controlSymbol(QChar c);
// The control character for which symbol s stands, or nothing (not a null QChar: the
// symbol ␀ stands for the character U+0000 itself).
std::optional<QChar> symbolControl(QChar s);

VisibleText toVisibleText(const QString &text);
// The text again: every marked symbol becomes its control character, all else stays.
QString fromVisibleText(const QString &visible, const std::vector<bool> &symbols);

} // namespace mhs
