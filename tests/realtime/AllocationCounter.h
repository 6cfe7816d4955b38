#pragma once

// While one of these lives, every operator new in the process is counted.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    long count() const;
};
