#pragma once

#include "framework/refusal/Refusal.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace vadu::report {

// One row of `Sys_Report`: a report template of a screen.
struct TemplateRow {
    QString mnId;
    QString rptCode;
    QString rptName;
    QByteArray rptFile;
    QString isDefault = QStringLiteral("n");
    QString rptMemo;
};

// The template dialog's code editor, which a refusal of a repeated code sends the operator to.
inline const QString kTemplateCodeField = QStringLiteral("edtCode");

// The templates of the screen whose caption (`Sys_Menu.MN_Name`) is menuName, by code.
std::vector<TemplateRow> loadTemplates(const QString& menuName);

// Checks a template row before it is written: the menu name must name exactly one screen, the
// trimmed code must be new for the screen (a changed row may keep its own code), and only one
// row of the screen may be the default (a changed row that already was the default may stay
// so). `old` is the row as it was read, empty for a new row.
// A menu name that names no screen or several refuses in an information box, a repeated code
// or a second default in an error box (the code's refusal sending the operator to the code).
framework::Check checkTemplateSave(const QString& menuName, const TemplateRow& row,
                                   const std::optional<TemplateRow>& old);

// Checks and writes a row in one transaction: inserts a new row, or updates the row `old`
// names. On success the row carries the screen's `MN_ID` and the trimmed code. Refused as
// checkTemplateSave, or as a row another user deleted meanwhile; a database failure is the
// outcome's error.
framework::Outcome saveTemplate(const QString& menuName, TemplateRow& row,
                                const std::optional<TemplateRow>& old);

// Deletes a template at once (it may be the default).
void deleteTemplate(const TemplateRow& row);

// The default template of a screen, read when printing; empty when there is none.
std::optional<QByteArray> defaultTemplate(const QString& menuName);

// The message shown when a screen has no default template.
QString noDefaultTemplateMessage();

} // namespace vadu::report
