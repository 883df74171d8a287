/*
 * Builds an address form in code and turns what was typed into one text. The constructor lays out
 * a frame with a table of captioned text boxes and an OK button, all placed in twips, and stores
 * the boxes in public members. AddressText reads those members on each call, so the control keeps
 * no copy of the address.
 */
#include "controls/advAddress.h"

#include "platform/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace controls {
inline namespace CAFE_BUILD_NS {

using namespace platform;

namespace {
constexpr OleColor SurfaceColor = 0xB5BEC6;
} // namespace

advAddress::advAddress(QWidget* parent) : UserControl(parent)
{
    surface().setBackColor(SurfaceColor);
    const QFont font = StdFont(QStringLiteral("Arial"), 8.25).toQFont();

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("fraAddress"));
    m_frame->setFrameShape(QFrame::NoFrame);
    QPalette pal = m_frame->palette();
    pal.setColor(QPalette::Window, toQColor(SurfaceColor));
    m_frame->setPalette(pal);
    m_frame->setAutoFillBackground(true);
    // The frame starts 90 twips above the control's top edge, so everything inside appears 90
    // higher than its own number: a label at 270 shows at 180.
    placeTwips(m_frame, 0, -90, 4600, 2500);

    // One line of the form. The box field points to the member that receives the new text box, so
    // the loop can fill all six members.
    struct Row {
        const char* caption;
        int labelTop;
        QLineEdit** box;
        const char* name;
        int boxTop;
        int boxWidth;
    };
    // Qt's default tab order follows creation, so the order of these rows is also the order in
    // which Tab visits the boxes.
    const Row rows[] = {
        {"Name :", 270, &txtStreet, "txtStreet", 210, 3390},
        {"Area :", 570, &txtArea, "txtArea", 570, 3390},
        {"City :", 930, &txtCity, "txtCity", 930, 3390},
        {"Poscode :", 1320, &txtPoscode, "txtPoscode", 1290, 1230},
        {"State :", 1710, &txtState, "txtState", 1650, 1785},
        {"Country :", 2070, &txtCountry, "txtCountry", 2010, 1785},
    };
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.caption), m_frame);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setFont(font);
        // Right-aligned captions end at 120 + 780 = 900, which leaves 90 twips before the boxes at
        // 990.
        placeTwips(label, 120, row.labelTop, 780, 330);
        auto* box = new QLineEdit(m_frame);
        box->setObjectName(QString::fromLatin1(row.name));
        box->setFont(font);
        placeTwips(box, 990, row.boxTop, row.boxWidth, 330);
        *row.box = box;
    }

    cmdOK = new advCommandButton(m_frame);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // The button is set up through a property bag, as a stored design would be. Alignment 2
    // centres the caption.
    PropertyBag design;
    design.WriteProperty(QStringLiteral("Caption"), QStringLiteral("OK"));
    design.WriteProperty(QStringLiteral("BackColor"), qint32(0xCEDBDE));
    design.WriteProperty(QStringLiteral("HighlightColor"), qint32(0));
    design.WriteProperty(QStringLiteral("Alignment"), qint16(2));
    design.WriteFont(QStringLiteral("Font"), StdFont(QStringLiteral("Arial"), 8.25));
    cmdOK->Load(design);
    placeTwips(cmdOK, 3330, 2040, 915, 285);

    placeTwips(this, 0, 0, 4605, 2415);
}

QString advAddress::AddressText() const
{
    // Drops blank parts and trims the rest, so no stray separator appears. Postcode "123" with an
    // empty city gives "123" without a trailing blank; with both blank the inner join is empty and
    // the outer one drops that line.
    const auto join = [](const QStringList& parts, const QString& separator) {
        QStringList kept;
        for (const QString& part : parts)
            if (!part.trimmed().isEmpty())
                kept << part.trimmed();
        return kept.join(separator);
    };
    return join({txtStreet->text(), txtArea->text(), join({txtPoscode->text(), txtCity->text()}, QStringLiteral(" ")),
                 txtState->text(), txtCountry->text()},
                QStringLiteral("\r\n"));
}

} // namespace CAFE_BUILD_NS
} // namespace controls
