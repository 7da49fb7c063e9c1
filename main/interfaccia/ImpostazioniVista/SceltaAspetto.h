#pragma once
// The settings page's appearance chooser: three options side by side in a
// faint capsule ("Chiaro", "Scuro", "Come il sistema"), the chosen one on a capsule
// of its own that slides to the next choice. The "aspetto" setting is its state.
// The keyboard meets it as one stop, as a row of tabs: Tab lands on the chosen
// option, the arrows (and Home, End) choose the next one.
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace velto {

class SceltaAspetto final : public QWidget {
    Q_OBJECT
public:
    explicit SceltaAspetto(QWidget* genitore = nullptr);
    ~SceltaAspetto() override;
    // The option the stored "aspetto" selects (missing: "chiaro"; an unknown text: none).
    std::optional<int> scelta() const;
    // A tap on option `i`: nothing when it is the chosen one; else the click,
    // then the value stored under the cross-fade.
    void scegli(int i);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void seguiScelta(bool animata);
    QRectF rettangoloOpzione(double posizione) const;

    int osservatore_ = 0;
    double posizione_ = 0;   // the selection capsule's place, in options (may be between two)
    QVariantAnimation* scivola_;
};

}  // namespace velto
