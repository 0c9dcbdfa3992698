/*
 * Recognises Alt chords and swallows their key presses before a watched field sees them.
 */
#include "accesskeys.h"

#include <QKeyEvent>

namespace mhs {

bool isAccessKeyChord(const QKeyEvent &key)
{
    // Shift may be held too; Ctrl may not.
    return (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier;
}

bool AccessKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isAccessKeyChord(*static_cast<QKeyEvent *>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace mhs
