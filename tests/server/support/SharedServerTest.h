#pragma once

#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <string>

// One server for every test of a suite, once per backend: for suites whose tests read only what each
// server starts with (the seed catalogue) and write only rows no other test reads (accounts of their
// own). It starts on the suite's first test and stops after its last. Such a suite is instantiated as
// "Shared" and CTest runs it as one process per backend (tests/server/CMakeLists.txt), so the suite
// pays for one server start instead of one per test.
class SharedServerTest : public testing::TestWithParam<Backend>
{
public:
    static void TearDownTestSuite();

protected:
    void SetUp() override;

    ServerHarness& server() const;

    HttpAnswer call(std::string_view method, std::string_view target,
                    std::optional<boost::json::value> body = std::nullopt, const std::string& token = {}) const;
    // The bearer token of a new account, under `email` made unique on this server: "ada@example.cm"
    // becomes "ada.7@example.cm", so that tests may name their users alike.
    std::string tokenOfNewUser(const std::string& email, const boost::json::array& preferences = {}) const;
    std::unique_ptr<db::Database> openDatabase() const;
};
