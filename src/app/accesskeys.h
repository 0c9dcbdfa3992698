#pragma once

#include <QObject>

class QKeyEvent;

namespace mhs {

// An Alt chord is a menu's access key, never text. AltGr, which some systems report as
// Ctrl+Alt, is not one: it types its character.
bool isAccessKeyChord(const QKeyEvent &key);

// Keeps Alt chords out of the text fields it is installed on.
class AccessKeyFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace mhs
