#pragma once
// The settings page's volume: a row of 20 dots, lit from the leading edge as
// far as "suoni.volume" reaches. A drag anywhere on it sets the volume to the
// pointer's share of the width; the arrow keys step it by 5 %.
#include <QWidget>

namespace velto {

class VolumePuntini final : public QWidget {
    Q_OBJECT
public:
    explicit VolumePuntini(QWidget* genitore = nullptr);
    ~VolumePuntini() override;
    // The stored volume as the sound player reads it.
    static double volume();
    static void impostaVolume(double v);
    int accesi() const;
    // The accessible value, "<n> per cento".
    QString valoreAccessibile() const;
    void aumenta() { cambiaDi(+1); }
    void diminuisce() { cambiaDi(-1); }
    QSize sizeHint() const override { return {240, 20}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cambiaDi(int passi);
    void trascina(double x);
    int osservatore_ = 0;
};

}  // namespace velto
