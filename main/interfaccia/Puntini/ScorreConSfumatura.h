#pragma once
// A vertical scroll area without visible bars whose lower edge fades while more
// content waits below.
#include <QWidget>

class QScrollArea;
class QVariantAnimation;

namespace velto {

inline constexpr double sogliaAltroSottoPunti = 2;
inline constexpr int durataSfumaturaMs = 200;
inline constexpr double inizioSfumatura = 0.85;

class ScorreConSfumatura final : public QWidget {
    Q_OBJECT
public:
    explicit ScorreConSfumatura(QWidget* contenuto, QWidget* genitore = nullptr);
    bool altroSotto() const { return altroSotto_; }
    // 0: nothing fades; 1: the last 15 % of the height fades out.
    double sfumatura() const { return sfumatura_; }
    QScrollArea* area() const { return area_; }
    QSize sizeHint() const override;

private:
    void misuraAltroSotto();
    void applicaMaschera();

    QWidget* contenuto_;
    QScrollArea* area_ = nullptr;
    QVariantAnimation* animazione_ = nullptr;
    bool altroSotto_ = false;
    double sfumatura_ = 0;
};

}  // namespace velto
