// The main window's components, menus and texts, the "Show description"
// toggle and the rule that keeps the grid inside the splitter's upper pane.

#include "forms/frmmain.h"

#include "catalogue/columnsizing.h"
#include "forms/datasheetpanel.h"
#include "forms/gridmodel.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace tavik {

namespace {

constexpr int ClientWidth = 716;
constexpr int ClientHeight = 451;
constexpr int StatusBarHeight = 20;
constexpr int SplitterHeight = 369;
constexpr int SplitterHandleWidth = 5;
constexpr int DescriptionShownPosition = 300;
constexpr int DescriptionHiddenPosition = 369;

template <typename Widget> Widget *place(Widget *widget, const char *name, int x, int y, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

QAction *addEntry(QMenu *menu, const char *name)
{
    QAction *action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction *addSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

} // namespace

template <typename Sender, typename Signal>
void TForm1::connectCommand(Sender *sender, Signal signal, const char *name, void (TForm1::*handler)())
{
    connect(sender, signal, this, [this, name, handler] {
        if (!commandObserver_ || commandObserver_(name))
            (this->*handler)();
    });
}

// The handler's name and the handler, written once so that they cannot differ.
#define TAVIK_COMMAND(handler) #handler, &TForm1::handler

void TForm1::createComponents()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    setCentralWidget(client);

    Bevel2 = place(new QFrame(client), "Bevel2", 0, 0, ClientWidth, ClientHeight - StatusBarHeight);
    Bevel2->setFrameStyle(QFrame::Panel | QFrame::Raised);

    SpeedButton2 = place(new QToolButton(client), "SpeedButton2", 8, 7, 23, 22);
    SpeedButton2->setIcon(QIcon(QStringLiteral(":/glyphs/typesearch.png")));
    SpeedButton2->setAutoRaise(true);
    SpeedButton1 = place(new QToolButton(client), "SpeedButton1", 32, 7, 23, 22);
    SpeedButton1->setIcon(QIcon(QStringLiteral(":/glyphs/parametersearch.png")));
    SpeedButton1->setAutoRaise(true);

    FindAllButton = place(new QToolButton(client), "FindAllButton", 56, 7, 23, 22);
    FindAllButton->setIcon(QIcon(QStringLiteral(":/glyphs/findall.png")));
    FindAllButton->setAutoRaise(true);

    // A bevel that draws its right edge only: a vertical line at its right side.
    Bevel5 = place(new QFrame(client), "Bevel5", 80, 7, 6, 21);
    Bevel5->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    Bevel5->setContentsMargins(4, 0, 0, 0);

    ComboBox1 = place(new QComboBox(client), "ComboBox1", 91, 7, 618, 21);
    ComboBox1->setEditable(false);
    ComboBox1->setFocusPolicy(Qt::StrongFocus);

    PairSplitter1 = place(new QSplitter(Qt::Vertical, client), "PairSplitter1", 8, 36, 490, SplitterHeight);
    PairSplitter1->setHandleWidth(SplitterHandleWidth);
    PairSplitter1->setChildrenCollapsible(true);
    PairSplitterSide1 = new QWidget;
    PairSplitterSide1->setObjectName(QStringLiteral("PairSplitterSide1"));
    PairSplitterSide2 = new QWidget;
    PairSplitterSide2->setObjectName(QStringLiteral("PairSplitterSide2"));
    PairSplitter1->addWidget(PairSplitterSide1);
    PairSplitter1->addWidget(PairSplitterSide2);

    Bevel3 = new QFrame(PairSplitterSide1);
    Bevel3->setObjectName(QStringLiteral("Bevel3"));
    Bevel3->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // The grid lies over the upper pane, 2 pixels inside its corner; its size
    // follows Bevel3 (Bevel3Resize).
    StringGrid1 = place(new QTableView(PairSplitterSide1), "StringGrid1", 2, 2, 486, 296);
    gridModel_ = new ComponentTableModel(
        state_.table, [this](const std::string &text) { return programText(text); }, this);
    StringGrid1->setModel(gridModel_);
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->setShowGrid(false);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(false);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid1->verticalHeader()->hide();
    // Uniform row heights let the view place any row without measuring it,
    // which keeps catalogues of any size quick to show and scroll.
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
    QHeaderView *titles = StringGrid1->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setDefaultSectionSize(DefaultColumnWidth);
    titles->setMinimumSectionSize(0);
    titles->setStretchLastSection(false);
    titles->setHighlightSections(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #D9E7FF; border: none;"
                                         " padding: 2px 4px; }"));

    // The datasheet panel right of the splitter; its description box fills
    // the splitter's lower pane.
    datasheetPanel_ = new DatasheetPanel(PairSplitterSide2, client);
    datasheetPanel_->setGeometry(501, 36, 208, SplitterHeight);
    Memo2 = datasheetPanel_->descriptionBox();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(StatusBarHeight);
    StatusBar1Panel0 = new QLabel(StatusBar1);
    StatusBar1Panel0->setObjectName(QStringLiteral("StatusBar1Panel0"));
    StatusBar1Panel0->setFixedWidth(140);
    StatusBar1Panel0->setAlignment(Qt::AlignCenter);
    StatusBar1Panel1 = new QLabel(StatusBar1);
    StatusBar1Panel1->setObjectName(QStringLiteral("StatusBar1Panel1"));
    StatusBar1->addWidget(StatusBar1Panel0);
    StatusBar1->addWidget(StatusBar1Panel1, 1);
    setStatusBar(StatusBar1);

    createMenus();
    createPopupMenus();

    // The panes lay out their own children: Bevel3 fills the upper pane and
    // the description box the lower one.
    PairSplitterSide1->installEventFilter(this);
    PairSplitterSide2->installEventFilter(this);
    Bevel3->installEventFilter(this);

    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!selectionSignalsBlocked_)
            StringGrid1Selection();
    });
    connectCommand(SpeedButton2, &QToolButton::clicked, TAVIK_COMMAND(MenuItem15Click));
    connectCommand(SpeedButton1, &QToolButton::clicked, TAVIK_COMMAND(SpeedButton1Click));
    connectCommand(FindAllButton, &QToolButton::clicked, TAVIK_COMMAND(FindAllClick));

    // The window has a fixed size and no maximise button; the client area
    // below the menu bar is ClientWidth x ClientHeight. Its height is fixed
    // once the menus have their captions (setMainWindowTexts).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    client->setFixedSize(ClientWidth, ClientHeight - StatusBarHeight);
    fitWindowToClientArea();
    ComboBox1->setFocus();
}

void TForm1::createMenus()
{
    QMenuBar *bar = menuBar();

    MenuItem1 = bar->addMenu(QString());
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem10 = addEntry(MenuItem1, "MenuItem10");
    MenuItem10->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    MenuItem11 = addEntry(MenuItem1, "MenuItem11");
    addSeparator(MenuItem1, "MenuItem12");
    MenuItem13 = addEntry(MenuItem1, "MenuItem13");

    MenuItem2 = bar->addMenu(QString());
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    MenuItem15 = addEntry(MenuItem2, "MenuItem15");
    MenuItem15->setShortcut(QKeySequence(Qt::Key_F3));
    MenuItem5 = addEntry(MenuItem2, "MenuItem5");
    MenuItem5->setShortcut(QKeySequence(Qt::Key_F4));
    addSeparator(MenuItem2, "MenuItem17");
    MenuItem18 = addEntry(MenuItem2, "MenuItem18");
    addSeparator(MenuItem2, "FindAllSeparator");
    FindAllEntry = addEntry(MenuItem2, "FindAllEntry");
    FindAllEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    FindReplacementsEntry = addEntry(MenuItem2, "FindReplacementsEntry");
    FindReplacementsEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

    MenuItem8 = bar->addMenu(QString());
    MenuItem8->setObjectName(QStringLiteral("MenuItem8"));
    MenuItem9 = addEntry(MenuItem8, "MenuItem9");
    MenuItem14 = addEntry(MenuItem8, "MenuItem14");

    MenuItem3 = bar->addMenu(QString());
    MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
    MenuItem4 = addEntry(MenuItem3, "MenuItem4");
    MenuItem4->setShortcut(QKeySequence(Qt::Key_F1));
    addSeparator(MenuItem3, "MenuItem6");
    MenuItem7 = addEntry(MenuItem3, "MenuItem7");

    connectCommand(MenuItem10, &QAction::triggered, TAVIK_COMMAND(MenuItem10Click));
    connectCommand(MenuItem11, &QAction::triggered, TAVIK_COMMAND(MenuItem11Click));
    connectCommand(MenuItem13, &QAction::triggered, TAVIK_COMMAND(MenuItem13Click));
    connectCommand(MenuItem15, &QAction::triggered, TAVIK_COMMAND(MenuItem15Click));
    connectCommand(MenuItem5, &QAction::triggered, TAVIK_COMMAND(SpeedButton1Click));
    connectCommand(MenuItem18, &QAction::triggered, TAVIK_COMMAND(MenuItem18Click));
    connectCommand(FindAllEntry, &QAction::triggered, TAVIK_COMMAND(FindAllClick));
    connectCommand(FindReplacementsEntry, &QAction::triggered, TAVIK_COMMAND(FindReplacementsClick));
    connectCommand(MenuItem9, &QAction::triggered, TAVIK_COMMAND(MenuItem9Click));
    connectCommand(MenuItem14, &QAction::triggered, TAVIK_COMMAND(MenuItem14Click));
    connectCommand(MenuItem4, &QAction::triggered, TAVIK_COMMAND(MenuItem4Click));
    connectCommand(MenuItem7, &QAction::triggered, TAVIK_COMMAND(MenuItem7Click));
}

void TForm1::createPopupMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem19 = addEntry(PopupMenu1, "MenuItem19");
    MenuItem16 = addEntry(PopupMenu1, "MenuItem16");
    FindReplacementsPopupEntry = addEntry(PopupMenu1, "FindReplacementsPopupEntry");
    MenuItem21 = addSeparator(PopupMenu1, "MenuItem21");
    MenuItem22 = addEntry(PopupMenu1, "MenuItem22");
    MenuItem23 = addSeparator(PopupMenu1, "MenuItem23");
    MenuItem24 = addEntry(PopupMenu1, "MenuItem24");
    MenuItem25 = addEntry(PopupMenu1, "MenuItem25");
    MenuItem29 = addSeparator(PopupMenu1, "MenuItem29");
    MenuItem30 = addEntry(PopupMenu1, "MenuItem30");
    MenuItem30->setCheckable(true);
    MenuItem30->setChecked(true);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    MenuItem20 = addEntry(PopupMenu2, "MenuItem20");

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    MenuItem26 = addEntry(PopupMenu3, "MenuItem26");
    MenuItem27 = addSeparator(PopupMenu3, "MenuItem27");
    MenuItem28 = addEntry(PopupMenu3, "MenuItem28");
    MenuItem28->setCheckable(true);
    MenuItem28->setChecked(true);

    connectCommand(MenuItem19, &QAction::triggered, TAVIK_COMMAND(MenuItem15Click));
    connectCommand(MenuItem16, &QAction::triggered, TAVIK_COMMAND(SpeedButton1Click));
    connectCommand(FindReplacementsPopupEntry, &QAction::triggered, TAVIK_COMMAND(FindReplacementsClick));
    connectCommand(MenuItem22, &QAction::triggered, TAVIK_COMMAND(MenuItem18Click));
    connectCommand(MenuItem24, &QAction::triggered, TAVIK_COMMAND(MenuItem9Click));
    connectCommand(MenuItem25, &QAction::triggered, TAVIK_COMMAND(MenuItem14Click));
    // The check marks are set by MenuItem28Click alone, not by the click itself.
    connectCommand(MenuItem30, &QAction::triggered, TAVIK_COMMAND(MenuItem28Click));
    connectCommand(MenuItem20, &QAction::triggered, TAVIK_COMMAND(MenuItem20Click));
    connectCommand(MenuItem26, &QAction::triggered, TAVIK_COMMAND(MenuItem26Click));
    connectCommand(MenuItem28, &QAction::triggered, TAVIK_COMMAND(MenuItem28Click));

    const auto popupAt = [](QMenu *menu, QWidget *owner) {
        return [menu, owner](const QPoint &position) { menu->popup(owner->mapToGlobal(position)); };
    };
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu1, StringGrid1));
    QPlainTextEdit *Memo1 = datasheetPanel_->pinoutBox();
    connect(Memo1, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu2, Memo1));
    connect(Memo2, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu3, Memo2));
}

#undef TAVIK_COMMAND

// At start-up: the captions and hints from the message table, then the
// splitter position that shows the description box.
void TForm1::setMainWindowTexts()
{
    const auto withDots = [this](const char *key) { return message(key) + QStringLiteral(".."); };

    MenuItem1->setTitle(message("frmmain.message01"));
    MenuItem10->setText(withDots("frmmain.message29"));
    MenuItem11->setText(withDots("frmmain.message32"));
    MenuItem13->setText(message("frmmain.message05"));
    MenuItem2->setTitle(message("frmmain.message15"));
    MenuItem15->setText(withDots("frmmain.message16"));
    MenuItem5->setText(withDots("frmmain.message17"));
    MenuItem18->setText(withDots("frmmain.message18"));
    FindAllEntry->setText(withDots("frmmain.message47"));
    FindReplacementsEntry->setText(withDots("frmmain.message48"));
    FindReplacementsPopupEntry->setText(withDots("frmmain.message48"));
    MenuItem8->setTitle(message("frmmain.message12"));
    MenuItem9->setText(message("frmmain.message13"));
    MenuItem14->setText(message("frmmain.message14"));
    MenuItem3->setTitle(message("frmmain.message06"));
    MenuItem4->setText(withDots("frmmain.message07"));
    MenuItem7->setText(withDots("frmmain.message09"));

    MenuItem19->setText(withDots("frmmain.message16"));
    MenuItem16->setText(withDots("frmmain.message17"));
    MenuItem22->setText(withDots("frmmain.message18"));
    MenuItem24->setText(message("frmmain.message13"));
    MenuItem25->setText(message("frmmain.message14"));
    MenuItem30->setText(message("frmmain.message45"));
    MenuItem20->setText(message("frmmain.message37"));
    MenuItem26->setText(message("frmmain.message38"));
    MenuItem28->setText(message("frmmain.message45"));

    SpeedButton2->setToolTip(message("frmmain.message30"));
    SpeedButton1->setToolTip(message("frmmain.message46"));
    FindAllButton->setToolTip(message("frmmain.message47"));

    setSplitterPosition(DescriptionShownPosition);
    fitWindowToClientArea();
}

// The menu bar is as high as its captions need (an empty caption gives a bar
// of a few pixels), so the window's height follows it: the client area below
// it stays ClientWidth x ClientHeight, status bar included.
void TForm1::fitWindowToClientArea()
{
    const QMenuBar *bar = menuBar();
    setFixedSize(ClientWidth, ClientHeight + std::max(bar->sizeHint().height(), bar->heightForWidth(ClientWidth)));
}

void TForm1::setSearchControlsEnabled(bool enabled)
{
    SpeedButton2->setEnabled(enabled);
    FindAllButton->setEnabled(enabled);
    MenuItem2->menuAction()->setEnabled(enabled);
    // A disabled menu keeps its shortcuts alive in Qt; its entries follow it.
    for (QAction *entry : MenuItem2->actions())
        entry->setEnabled(enabled);
    MenuItem19->setEnabled(enabled);
    MenuItem22->setEnabled(enabled);
    FindReplacementsPopupEntry->setEnabled(enabled);
}

// "Show description", from either pop-up menu.
void TForm1::MenuItem28Click()
{
    MenuItem28->setChecked(!descriptionShown_);
    descriptionShown_ = MenuItem28->isChecked();
    MenuItem30->setChecked(descriptionShown_);
    setSplitterPosition(descriptionShown_ ? DescriptionShownPosition : DescriptionHiddenPosition);
}

// The position is the height of the upper pane. At the full height the lower
// pane and the bar between the panes disappear, as a splitter dragged to its
// end would show them.
void TForm1::setSplitterPosition(int position)
{
    position = std::clamp(position, 0, SplitterHeight);
    if (position > SplitterHeight - SplitterHandleWidth) {
        PairSplitterSide2->hide();
        PairSplitter1->setSizes({SplitterHeight, 0});
        PairSplitter1->refresh();
    } else {
        PairSplitterSide2->show();
        PairSplitter1->refresh();
        PairSplitter1->setSizes({position, SplitterHeight - SplitterHandleWidth - position});
    }
    layoutSplitterPanes();
}

int TForm1::splitterPosition() const
{
    if (PairSplitterSide2->isHidden())
        return SplitterHeight;
    return PairSplitter1->sizes().value(0);
}

// Sizes the panes' children from the panes' current sizes; the splitter lays
// the panes out itself (also when the user drags the bar).
void TForm1::layoutSplitterPanes()
{
    // Without a shown window the splitter has not laid its panes out yet;
    // do it now so that the grid's size is right before the first showing.
    if (!PairSplitter1->isVisible()) {
        const QList<int> sizes = PairSplitter1->sizes();
        const int upper = PairSplitterSide2->isHidden() ? SplitterHeight : sizes.value(0);
        PairSplitterSide1->resize(PairSplitter1->width(), upper);
        if (!PairSplitterSide2->isHidden())
            PairSplitterSide2->resize(PairSplitter1->width(), sizes.value(1));
    }
    Bevel3->setGeometry(PairSplitterSide1->rect());
    Memo2->setGeometry(PairSplitterSide2->rect());
}

// Keeps the grid inside the upper pane with a 2-pixel margin on every side.
void TForm1::Bevel3Resize()
{
    StringGrid1->resize(StringGrid1->width(), std::max(Bevel3->height() - 4, 0));
    StringGrid1->resize(std::max(Bevel3->width() - 4, 0), StringGrid1->height());
}

QLabel *TForm1::statusPanel(int index) const
{
    return index == 0 ? StatusBar1Panel0 : StatusBar1Panel1;
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == PairSplitterSide1)
            Bevel3->setGeometry(PairSplitterSide1->rect());
        else if (watched == PairSplitterSide2)
            Memo2->setGeometry(PairSplitterSide2->rect());
        else if (watched == Bevel3)
            Bevel3Resize();
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tavik
