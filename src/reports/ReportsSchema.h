#pragma once

namespace vadu::reports {

// Registers what the reports need in the database: the indexes their date ranges and joins
// read by, and the payment type 信用卡 that the business summary gives a column of its own.
void registerSchema();

} // namespace vadu::reports
