// The generator tests' fixture: a private temporary folder per test.
// One class for both test files, as GoogleTest requires of one suite.
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class Samplegen : public ::testing::Test
{
protected:
    std::filesystem::path root() const { return std::filesystem::path(temp_.path().toStdString()); }
    // A new folder under the temporary one.
    std::filesystem::path dir(const std::string& name) const
    {
        const auto p = root() / name;
        std::filesystem::create_directories(p);
        return p;
    }

private:
    QTemporaryDir temp_;
};
