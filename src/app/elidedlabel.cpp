#include "elidedlabel.h"

#include <QPainter>

#include <algorithm>

namespace mhs {

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget *parent) : QLabel(parent), m_mode(mode)
{
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::displayedText() const
{
    const QFontMetrics metrics = fontMetrics();
    const QString whole = text();
    const int width = contentsRect().width();
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    // The shaped width of an elided text can pass the width it was cut for by a pixel.
    const auto elided = [&](const QString &part, Qt::TextElideMode mode, int room) {
        QString cut = metrics.elidedText(part, mode, room);
        while (room > 0 && !cut.isEmpty() && metrics.horizontalAdvance(cut) > room)
            cut = metrics.elidedText(part, mode, --room);
        return cut;
    };
    if (m_mode == Qt::ElideMiddle) {
        // A path keeps its file name whole where that fits with a little of the folder.
        const qsizetype slash =
            std::max(whole.lastIndexOf(QLatin1Char('/')), whole.lastIndexOf(QLatin1Char('\\')));
        if (slash > 0) {
            const QString name = whole.mid(slash);
            const QString folder = whole.left(slash);
            int room = width - metrics.horizontalAdvance(name);
            if (room <= 3 * metrics.horizontalAdvance(QChar(0x2026)))
                return elided(whole, Qt::ElideLeft, width);
            // The two parts together can measure a pixel more than each alone.
            QString shown = elided(folder, Qt::ElideMiddle, room) + name;
            while (room > 0 && metrics.horizontalAdvance(shown) > width)
                shown = elided(folder, Qt::ElideMiddle, --room) + name;
            return shown;
        }
    }
    return elided(whole, m_mode, width);
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, displayedText());
}

} // namespace mhs
