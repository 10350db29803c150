#pragma once
// One piece of work handed to the main thread through the execution queue. Identity is the
// object's address: a caller that keeps its std::shared_ptr can withdraw the work before it runs.

namespace KestrovaHelper {

class IExecutable {
public:
    virtual ~IExecutable() = default;
    // Runs on the main thread, never under the queue's lock; may enqueue more work.
    virtual void Execute() = 0;
};

} // namespace KestrovaHelper
