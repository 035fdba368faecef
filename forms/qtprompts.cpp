#include "forms/qtprompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace tavik {

void QtPrompts::showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtPrompts::askYesNo(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPrompts::inputText(QWidget *parent, const QString &caption, const QString &prompt,
                                            const QString &initialText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, initialText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QStringList qtFilterList(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList list;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        if (description.isEmpty() && pattern.isEmpty())
            continue;
        list << (description.contains(pattern) ? description : description + QStringLiteral(" (%1)").arg(pattern));
    }
    return list;
}

std::optional<Prompts::SaveChoice> QtPrompts::saveFile(QWidget *parent, const QString &title,
                                                       const QString &defaultName, const QString &filter,
                                                       int filterIndex)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtFilterList(filter);
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters[filterIndex - 1]);
    dialog.selectFile(defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    SaveChoice choice;
    choice.fileName = dialog.selectedFiles().first();
    choice.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (choice.filterIndex < 1)
        choice.filterIndex = 1;
    return choice;
}

std::optional<QString> QtPrompts::openFile(QWidget *parent, const QString &title, const QString &folder,
                                           const QString &filter)
{
    const QString file = QFileDialog::getOpenFileName(parent, title, folder, filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace tavik
