#pragma once

#include <gtest/gtest.h>
#include <string>

namespace quillmere::test {

// Names each case of a table test after its row.
struct RowName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

} // namespace quillmere::test
