#include "forms/frmparsearch.h"

#include "catalogue/parametersearch.h"
#include "catalogue/typesearch.h"
#include "forms/dialoghosts.h"
#include "forms/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace tavik {

namespace {

// A spin field for whole numbers that also takes a typed fraction and rounds
// it to the nearest whole number, a half to the even neighbour.
class WholeNumberSpinBox final : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &) const override
    {
        const QString text = input.trimmed();
        if (text.isEmpty())
            return QValidator::Intermediate;
        bool ok = false;
        const double value = normalised(text).toDouble(&ok);
        if (!ok) {
            // A number still being typed, such as "12." or ".".
            const bool partial = text == QLatin1String(".") || text == QLatin1String(",") ||
                                 text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(','));
            return partial ? QValidator::Intermediate : QValidator::Invalid;
        }
        if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ||
            text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            return QValidator::Invalid;
        const double rounded = std::nearbyint(value);
        return rounded >= minimum() && rounded <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }

    // A number past the field's range (typed over its limit) becomes the
    // limit itself instead of falling back to the last valid value.
    void fixup(QString &input) const override
    {
        bool ok = false;
        const double value = std::nearbyint(normalised(input.trimmed()).toDouble(&ok));
        if (!ok)
            return;
        if (value > maximum())
            input = textFromValue(maximum());
        else if (value < minimum())
            input = textFromValue(minimum());
    }

    int valueFromText(const QString &text) const override
    {
        // The default rounding mode rounds a half to the even neighbour.
        return static_cast<int>(std::nearbyint(normalised(text.trimmed()).toDouble()));
    }

private:
    static QString normalised(QString text) { return text.replace(QLatin1Char(','), QLatin1Char('.')); }
};

// The criterion lists hold the decoded title as text and the title's bytes,
// as the table has them, as data.
QByteArray titleOf(const QComboBox *list)
{
    return list->currentData().toByteArray();
}

} // namespace

TForm3::TForm3(ParameterSearchHost &host, QWidget *parent)
    : ProgramDialog(host.texts(), parent, "Form3", {504, 184})
    , host_(host)
{
    createComponents();
}

void TForm3::createComponents()
{
    addFrame("Bevel1", QFrame::Panel, QFrame::Raised, {8, 8, 488, 128});

    const auto parameterList = [this](const char *name, QPoint position) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(false);
        c->setGeometry(position.x(), position.y(), 116, 21);
        return c;
    };
    const auto numberField = [this](const char *name, QRect geometry) {
        QSpinBox *s = new WholeNumberSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, 1000000);
        s->setGeometry(geometry);
        return s;
    };
    const auto checkBox = [this](const char *name, QRect geometry, void (TForm3::*handler)()) {
        auto *c = new QCheckBox(this);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(geometry);
        // Runs on every change, by the user or by the program.
        connect(c, &QCheckBox::toggled, this, handler);
        return c;
    };
    Label1 = addLabel("Label1", {40, 24});
    Label2 = addLabel("Label2", {168, 24});
    Label3 = addLabel("Label3", {256, 24});
    Label4 = addLabel("Label4", {349, 24});
    ComboBox1 = parameterList("ComboBox1", {40, 43});
    SpinEdit1 = numberField("SpinEdit1", {168, 43, 80, 23});
    SpinEdit2 = numberField("SpinEdit2", {256, 43, 82, 23});
    CheckBox2 = checkBox("CheckBox2", {16, 75, 24, 20}, &TForm3::CheckBox2Click);
    ComboBox2 = parameterList("ComboBox2", {40, 72});
    SpinEdit3 = numberField("SpinEdit3", {168, 72, 80, 23});
    SpinEdit4 = numberField("SpinEdit4", {256, 74, 82, 23});
    CheckBox3 = checkBox("CheckBox3", {16, 103, 24, 20}, &TForm3::CheckBox3Click);
    ComboBox3 = parameterList("ComboBox3", {40, 101});
    SpinEdit5 = numberField("SpinEdit5", {168, 101, 80, 23});
    SpinEdit6 = numberField("SpinEdit6", {256, 103, 82, 23});

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(349, 43, 136, 83);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click anywhere in the list jumps to the selected entry.
    ListBox1->viewport()->installEventFilter(this);

    Button1 = addButton("Button1", {56, 152, 75, 25}, &TForm3::Button1Click);
    Button3 = addButton("Button3", {144, 152, 75, 25}, &TForm3::Button3Click);
    Button2 = addButton("Button2", {229, 152, 75, 25}, &TForm3::Button2Click);
    Button4 = addButton("Button4", {384, 152, 75, 25}, &TForm3::Button4Click);
    // Only Search is the default button: Enter in a field or a list searches.
    Button1->setDefault(true);

    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox2, SpinEdit3, SpinEdit4, CheckBox3, ComboBox3, SpinEdit5,
                                                       SpinEdit6, Button4})
        w->setEnabled(false);

    const std::array<QWidget *, 16> tabOrder = {ComboBox1, SpinEdit1, SpinEdit2, CheckBox2, ComboBox2, SpinEdit3,
                                                SpinEdit4, CheckBox3, ComboBox3, SpinEdit5, SpinEdit6, Button1,
                                                Button3,   Button2,   ListBox1,  Button4};
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    // The press before the double-click has selected the entry under the
    // pointer, if any; a double-click on an empty part jumps to the entry
    // selected before.
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick)
        Button4Click();
    return QDialog::eventFilter(watched, event);
}

void TForm3::zeroFields()
{
    for (QSpinBox *s : {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, SpinEdit5, SpinEdit6})
        s->setValue(0);
}

void TForm3::selectFirstParameters()
{
    for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox3})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

void TForm3::FormShow()
{
    zeroFields();
    ListBox1->clear();
    CheckBox2->setChecked(false);
    CheckBox3->setChecked(false);

    setWindowTitle(message("frmparsearch.message01"));
    Label1->setText(message("frmparsearch.message02"));
    Label2->setText(message("frmparsearch.message03"));
    Label3->setText(message("frmparsearch.message04"));
    Label4->setText(message("frmparsearch.message08"));
    for (QLabel *l : {Label1, Label2, Label3, Label4})
        l->adjustSize();
    Button1->setText(message("frmparsearch.message05"));
    Button2->setText(message("frmparsearch.message06"));
    Button3->setText(message("frmparsearch.message07"));
    Button4->setText(message("frmparsearch.message10"));

    const std::vector<std::string> titles = searchableParameterTitles(host_.table());
    for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox3}) {
        c->clear();
        for (const std::string &title : titles)
            c->addItem(texts().programText(title), QByteArray::fromStdString(title));
    }
    selectFirstParameters();
    Button1->setFocus();
}

void TForm3::CheckBox2Click()
{
    const bool on = CheckBox2->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox2, SpinEdit3, SpinEdit4, CheckBox3})
        w->setEnabled(on);
    if (!on) {
        for (QWidget *w : std::initializer_list<QWidget *>{ComboBox3, SpinEdit5, SpinEdit6})
            w->setEnabled(false);
        CheckBox3->setChecked(false);
    }
}

void TForm3::CheckBox3Click()
{
    const bool on = CheckBox3->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox3, SpinEdit5, SpinEdit6})
        w->setEnabled(on);
}

void TForm3::Button1Click()
{
    struct Fields
    {
        QComboBox *list;
        QSpinBox *minimum;
        QSpinBox *maximum;
        bool active;
    };
    const std::array<Fields, 3> fields = {{{ComboBox1, SpinEdit1, SpinEdit2, true},
                                           {ComboBox2, SpinEdit3, SpinEdit4, CheckBox2->isChecked()},
                                           {ComboBox3, SpinEdit5, SpinEdit6, CheckBox3->isChecked()}}};
    // Without a parameter to search (a catalogue without parameter columns)
    // there is nothing to do; the grid and the results stay.
    for (const Fields &f : fields) {
        if (f.active && f.list->currentIndex() < 0)
            return;
    }

    Button4->setEnabled(false);
    // Every line goes to the search, active or not: the search puts each
    // line's bounds in order and the fields show the bounds it used.
    std::vector<ParameterCriterion> criteria;
    for (const Fields &f : fields)
        criteria.push_back({titleOf(f.list).toStdString(), f.minimum->value(), f.maximum->value(), f.active});
    const ParameterSearchResult result = searchParameters(host_.table(), std::move(criteria));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i].minimum->setValue(result.criteria[i].minimum);
        fields[i].maximum->setValue(result.criteria[i].maximum);
    }

    ListBox1->clear();
    for (const std::string &name : result.names) {
        auto *item = new QListWidgetItem(texts().programText(name), ListBox1);
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
    if (result.names.empty())
        host_.prompts().showMessage(this, message("frmparsearch.message09"));
    else
        Button4->setEnabled(true);
}

void TForm3::Button2Click()
{
    close();
}

void TForm3::Button3Click()
{
    zeroFields();
    ListBox1->clear();
    selectFirstParameters();
    Button4->setEnabled(false);
}

void TForm3::Button4Click()
{
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    // Nothing selected: nothing to jump to, and the grid stays as it is.
    if (selected.isEmpty())
        return;
    const std::string name = selected.front()->data(Qt::UserRole).toByteArray().toStdString();
    const std::optional<int> row = findExactTypeRow(host_.table(), name);
    if (!row) {
        host_.prompts().showMessage(this, message("frmmain.message26"));
        return;
    }
    host_.setCurrentRow(*row);
}

} // namespace tavik
