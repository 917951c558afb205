#pragma once

#include <gtest/gtest.h>
#include <string>

namespace quillmere::testing_support {

// Names each case of a parameterised suite by the name field of its row.
struct CaseName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

} // namespace quillmere::testing_support
