// The pure pieces of the PACS search form and result list: the patient-name
// pattern, the date ranges of the date selector and the display form of
// DICOM texts.
#pragma once

#include <QDate>
#include <QString>

#include <string>
#include <utility>

namespace qd::app {

// Trimmed; "*" appended when the text holds neither "*" nor "?"; empty
// stays empty. As UTF-8.
std::string pacsNamePattern(const QString& text);

// First and last study date ("yyyyMMdd") of a date choice: 0 any date, 1
// today, 2 yesterday, 3/4/5/6 the last 3/7/30/365 days (today included).
std::pair<QString, QString> searchDateRange(int choice, const QDate& today);

} // namespace qd::app
