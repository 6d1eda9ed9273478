// This kvw was built where the xlsx libraries were not to be had: tables are CSV and JSON.
#include "Document.h"
#include "Xlsx.h"

namespace {
[[noreturn]] void Unavailable() {
    throw EKvw("this kvw was built without xlsx; use CSV or JSON");
}
} // namespace

struct TXlsxWriter::TImpl {};

bool XlsxAvailable() {
    return false;
}

std::vector<TCsvRecord> ReadXlsx(std::string_view) {
    Unavailable();
}

void ReadXlsx(std::string_view, const std::function<void(TCsvRecord&)>&) {
    Unavailable();
}

TXlsxWriter::TXlsxWriter(const std::string&, const std::vector<std::string>&) {
    Unavailable();
}

TXlsxWriter::~TXlsxWriter() = default;

void TXlsxWriter::AddRow(const std::vector<std::string>&) {
    Unavailable();
}

void TXlsxWriter::Finish() {
    Unavailable();
}

void TXlsxWriter::SetRecord(const std::string&) {
    Unavailable();
}

std::optional<std::string> ReadXlsxRecord(std::string_view) {
    Unavailable();
}
