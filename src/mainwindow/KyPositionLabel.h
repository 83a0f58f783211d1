#pragma once

#include <VelmoraAPI/Vector3.h>

#include <QLabel>

namespace Tarvo {
namespace QtUi {

// The status bar's cursor position: "X:…, Y:…, Z:…" with a fixed number of
// decimals, chosen from the model's size, in a width that only grows, so that
// the numbers stay put while the cursor moves.
class KyPositionLabel : public QLabel
{
public:
    // Decimals shown until the model's size is known.
    static constexpr int DefaultDecimals = 3;

    explicit KyPositionLabel(QWidget* parent);

    // The model's largest extent in model units: a model of 100 units shows
    // 2 decimals, one of 1 unit 4, at most 6 and at least 0. A size that is
    // not positive and finite goes back to DefaultDecimals.
    void SetModelSize(double size);
    int Decimals() const { return m_Decimals; }

    // The text for a position, e.g. "X:12.50, Y:-3.00, Z:0.00".
    QString PositionText(const Tarvo::API::Vector3& position) const;
    void ShowPosition(const Tarvo::API::Vector3& position);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Widens the label to hold the text, and a position of the model's size.
    void HoldWidth(const QString& text);

    int m_Decimals;
    double m_ModelSize;
};

} // namespace QtUi
} // namespace Tarvo
