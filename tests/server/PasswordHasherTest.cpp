#include "core/PasswordHasher.h"

#include <gmock/gmock.h>

using testing::StartsWith;

// A hash names the cost it was made at, so servers started at the test cost and the shipped one read
// each other's accounts.
TEST(PasswordHasherTest, EachCostWritesItsOwnParametersAndEitherVerifiesTheOther)
{
    const PasswordHasher shipped;
    const PasswordHasher cheap(PasswordHashCost::test);

    const std::string interactiveHash = shipped.hash("secret1");
    const std::string testHash = cheap.hash("secret1");

    EXPECT_THAT(interactiveHash, StartsWith("$argon2id$v=19$m=65536,t=2,p=1$"));
    EXPECT_THAT(testHash, StartsWith("$argon2id$v=19$m=8,t=1,p=1$"));
    for (const PasswordHasher* hasher : {&shipped, &cheap}) {
        for (const std::string& hash : {interactiveHash, testHash}) {
            EXPECT_TRUE(hasher->verify(hash, "secret1")) << hash;
            EXPECT_FALSE(hasher->verify(hash, "secret2")) << hash;
            EXPECT_FALSE(hasher->verify(hash, "")) << hash;
        }
    }
}
