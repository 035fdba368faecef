#include "forms/frmabout.h"

#include "text/settings.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace tavik {

namespace {

// The fixed, untranslated texts.
const char *const RightsNotice = "\u00a9 2026 The Tavik developers";
const char *const ContactAddress = "tavik@example.org";

QFont headingFont(int pixelSize)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

TForm2::TForm2(const ProgramTexts &texts, QWidget *parent)
    : ProgramDialog(texts, parent, "Form2", {208, 233})
{
    createComponents();
}

void TForm2::createComponents()
{
    addFrame("Bevel1", QFrame::Panel, QFrame::Sunken, {3, 3, 204, 188});

    // The picture, scaled to fit its place with its proportions kept, centred.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 9, 193, 175);
    Image1->setAlignment(Qt::AlignCenter);

    // The labels have no background of their own: the picture shows through.
    const QColor windowColour = palette().color(QPalette::Base);
    const QColor linkColour(224, 239, 255);
    const auto label = [this](const char *name, QPoint position, const QColor &colour) {
        QLabel *l = addLabel(name, position);
        l->setAutoFillBackground(false);
        l->setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
        return l;
    };
    Label1 = label("Label1", {13, 16}, windowColour);
    Label1->setFont(headingFont(14));
    Label2 = label("Label2", {13, 40}, windowColour);
    Label2->setFont(headingFont(16));
    QLabel *Label3 = label("Label3", {13, 119}, windowColour);
    Label3->setText(QString::fromUtf8(RightsNotice));
    Label4 = label("Label4", {13, 136}, windowColour);
    QLabel *Label5 = label("Label5", {13, 151}, linkColour);
    Label5->setText(QStringLiteral("E-mail: ") + QString::fromUtf8(ContactAddress));
    QLabel *Label6 = label("Label6", {13, 167}, linkColour);
    Label6->setText(QStringLiteral("Web: ") + QString::fromStdString(homePageUrl()));
    // The small lines fit the picture's width in any language.
    QFont smallFont = font();
    smallFont.setPixelSize(11);
    for (QLabel *l : {Label3, Label4, Label5, Label6})
        l->setFont(smallFont);
    for (QLabel *l : {Label3, Label5, Label6})
        l->adjustSize();

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(64, 200, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::Form2Show()
{
    // The picture is decoded at the first showing, not at every program start.
    if (Image1->pixmap().isNull()) {
        const QPixmap picture(QStringLiteral(":/about.png"));
        if (!picture.isNull())
            Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    setWindowTitle(message("frmabout.message01"));
    Label1->setText(QStringLiteral("%1 %2").arg(QLatin1String(ProductName), QLatin1String(ProgramVersion)));
    Label2->setText(message("frmabout.message03"));
    Label4->setText(message("frmabout.message04"));
    Button1->setText(message("frmabout.message02"));
    for (QLabel *l : {Label1, Label2, Label4})
        l->adjustSize();
    Button1->setFocus();
}

void TForm2::Button1Click()
{
    close();
}

} // namespace tavik
