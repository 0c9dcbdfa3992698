#pragma once

#include <QLabel>

namespace mhs {

// A one-line label that keeps its whole text (text() is what was set) but shows only as
// much as fits, cut with an ellipsis where the elide mode says: in the middle for a path, so
// that both its start and its file name stay in sight.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget *parent = nullptr);

    // What the label shows at its present width.
    QString displayedText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::TextElideMode m_mode;
};

} // namespace mhs
