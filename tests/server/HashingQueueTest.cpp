/*
 * Tests HashingQueue, which runs two kinds of hashing work, sign-ins and registrations, on a set
 * number of workers with a bounded waiting queue for each kind. QueueFixture gives the queue an
 * io_context that the test runs itself, and each submitted job only records its name, so the order
 * in started is the order in which the queue let jobs begin. The tests show that sign-ins go ahead
 * of waiting registrations, that with two workers registrations leave one free for sign-ins, that
 * a full queue refuses only its own kind, and that run() gives back a job's result, nullopt when
 * refused, or rethrows what the job threw.
 */
#include "core/HashingQueue.h"

#include <gmock/gmock.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>

#include <stdexcept>
#include <string>
#include <vector>

using Kind = HashingQueue::Kind;
using testing::ElementsAre;

namespace {

// The pool is an io_context run by the test itself: a job runs only when the test lets it, so the
// order in which the queue starts them is exact, not a matter of timing.
struct QueueFixture
{
    explicit QueueFixture(HashingLimits limits = {}, std::size_t workers = 1)
        : queue(std::make_shared<HashingQueue>(pool.get_executor(), workers, limits))
    {
    }

    bool submit(Kind kind, std::string name)
    {
        // The name is captured by copy because the job runs later, inside pool.run().
        return queue->submit(kind, [this, name] { started.push_back(name); });
    }

    boost::asio::io_context pool;
    std::shared_ptr<HashingQueue> queue;
    std::vector<std::string> started;
};

// Sets only the two queue sizes; any other fields of HashingLimits keep their defaults.
HashingLimits limits(std::size_t signIns, std::size_t registrations)
{
    HashingLimits result;
    result.signInQueue = signIns;
    result.registrationQueue = registrations;
    return result;
}

} // namespace

TEST(HashingQueueTest, ASignInIsHashedBeforeTheRegistrationsQueuedAheadOfIt)
{
    QueueFixture fixture;
    for (const char* name : {"register 1", "register 2", "register 3", "register 4"})
        ASSERT_TRUE(fixture.submit(Kind::registration, name));
    ASSERT_TRUE(fixture.submit(Kind::signIn, "sign in"));

    // Nothing runs before this call, yet register 1 starts first: it already held the only worker
    // when the others were queued, and the sign-in overtakes the three that wait.
    fixture.pool.run();

    EXPECT_THAT(fixture.started, ElementsAre("register 1", "sign in", "register 2", "register 3", "register 4"));
}

TEST(HashingQueueTest, RegistrationsLeaveAWorkerForSignIns)
{
    QueueFixture fixture(HashingLimits{}, 2);
    ASSERT_TRUE(fixture.submit(Kind::registration, "register 1"));
    ASSERT_TRUE(fixture.submit(Kind::registration, "register 2"));
    ASSERT_TRUE(fixture.submit(Kind::registration, "register 3"));
    ASSERT_TRUE(fixture.submit(Kind::signIn, "sign in 1"));
    ASSERT_TRUE(fixture.submit(Kind::signIn, "sign in 2"));

    fixture.pool.run();

    // With two workers, one takes register 1 and the other is kept back for sign-ins, so both
    // sign-ins start before register 2.
    EXPECT_THAT(fixture.started, ElementsAre("register 1", "sign in 1", "sign in 2", "register 2", "register 3"));
}

TEST(HashingQueueTest, AFullQueueRefusesOnlyItsOwnKind)
{
    // One waiting sign-in and two waiting registrations; three registrations are accepted, so the
    // running job does not count against its queue.
    QueueFixture fixture(limits(1, 2));
    ASSERT_TRUE(fixture.submit(Kind::registration, "running"));
    ASSERT_TRUE(fixture.submit(Kind::registration, "waiting 1"));
    ASSERT_TRUE(fixture.submit(Kind::registration, "waiting 2"));

    EXPECT_FALSE(fixture.queue->hasRoom(Kind::registration));
    EXPECT_FALSE(fixture.submit(Kind::registration, "refused"));
    EXPECT_TRUE(fixture.queue->hasRoom(Kind::signIn));
    EXPECT_TRUE(fixture.submit(Kind::signIn, "sign in"));
    // The single sign-in place is taken and the worker is busy, so a second sign-in is refused.
    EXPECT_FALSE(fixture.submit(Kind::signIn, "second sign in"));

    fixture.pool.run();
    EXPECT_THAT(fixture.started, ElementsAre("running", "sign in", "waiting 1", "waiting 2"));
    // Once drained, the queues take work again.
    EXPECT_TRUE(fixture.submit(Kind::registration, "later"));
}

TEST(HashingQueueTest, RunAnswersTheResultNothingWhenFullAndThrowsWhatTheWorkThrew)
{
    // Queues of zero take work only when the worker is free at that moment.
    QueueFixture fixture(limits(0, 0));
    std::optional<int> answered;
    // Starts as -1 so the check against nullopt proves that run() wrote the refusal.
    std::optional<int> refused{-1};
    std::string thrown;
    boost::asio::co_spawn(fixture.pool, [&]() -> boost::asio::awaitable<void> {
        refused = co_await fixture.queue->run(Kind::registration, [] { return 1; });
        // By this point the holder has finished, so the sign-in finds the worker free and its
        // value comes back.
        answered = co_await fixture.queue->run(Kind::signIn, [] { return 42; });
        try {
            co_await fixture.queue->run(Kind::signIn, []() -> int { throw std::runtime_error("out of memory"); });
        } catch (const std::runtime_error& error) {
            thrown = error.what();
        }
    }, boost::asio::detached);
    // Holds the only worker when the coroutine first asks, so that its registration finds no room.
    ASSERT_TRUE(fixture.submit(Kind::registration, "holder"));

    fixture.pool.run();

    EXPECT_EQ(refused, std::nullopt);
    EXPECT_EQ(answered, 42);
    EXPECT_EQ(thrown, "out of memory");
}
