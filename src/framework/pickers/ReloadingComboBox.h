#pragma once

#include <QComboBox>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vadu::framework {

// A drop-down of (code, caption) choices that reads them again each time it is dropped down,
// so a row another page added or stopped meanwhile shows without the page being reopened.
// The code shown stays selected across a reload; a code no longer offered leaves the box
// empty. The items carry the code as their data, as bindComboBox expects.
class ReloadingComboBox : public QComboBox {
    Q_OBJECT

public:
    using Choices = std::vector<std::pair<QString, QString>>;
    // Nothing when the choices cannot be read now: the box keeps those it has.
    using Source = std::function<std::optional<Choices>()>;

    explicit ReloadingComboBox(Source source, QWidget* parent = nullptr);

    // What the source offers now (none when it cannot be read).
    Choices choices() const { return source_().value_or(Choices{}); }
    // Reads the choices again, keeping the code shown.
    void reload();

protected:
    void showPopup() override;

private:
    Source source_;
};

// The choices of the first two columns of `sql` (code, caption), in the statement's order;
// `fallback` when the statement gives no row or no database is open.
ReloadingComboBox::Source choicesFromSql(const QString& sql,
                                         ReloadingComboBox::Choices fallback = {});

} // namespace vadu::framework
