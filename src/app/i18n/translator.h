#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace mhs {

class Catalogue;

// A window text and the identifier a catalogue knows it by.
struct WindowText
{
    QString identifier;
    QString english;
    // The English plural of a message with a count (msgid_plural); empty for the others.
    QString englishPlural = {};
};

// Translates one window's texts from the catalogue, or restores English when there is none.
// Walks the window's objects and, for each with an object name, maps its texts to
// identifiers under the prefix ("tstringsform.newmenuitem.caption"):
//   the window title         -> <prefix>.caption, or captionIdentifier when given; not a
//                               title with the "[*]" mark, which its window composes
//   QAction text, tool tip   -> <name>.caption, <name>.hint
//   QMenu title              -> <name>.caption
//   button and label text    -> <name>.caption; QGroupBox title -> <name>.caption
//   a widget's tool tip      -> <name>.hint
//   QComboBox items          -> <name>.items[i]
//   a QTabWidget page        -> <pagename>.caption (its tab's text)
//   a table view's header    -> <name>.columns[i].title.caption
// Each object's English texts are kept the first time it is seen, so every translation
// starts from English. A text its owner has changed since it was last set here (a file path,
// a number) is left alone, and so is the text of an object whose property "mhs_ownText" is
// true, which its owner composes in the interface language itself ("String 16"). Dialogs
// inside the window are windows of their own and are not entered. Returns the texts
// reached, in the order met.
QList<WindowText> translateWindow(QWidget *window, const QString &prefix,
                                  const Catalogue *catalogue,
                                  const QString &captionIdentifier = {});

} // namespace mhs
