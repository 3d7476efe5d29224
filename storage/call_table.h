#pragma once

// The table of system calls a save makes (posix::Calls, win32::Calls): the system's own, unless
// a test put a stand-in in its place.
namespace zumetra::storage {

template <class Calls>
Calls*& TableInUse() {
    static Calls system;
    static Calls* current = &system;
    return current;
}

// Puts a table in place of the one in use for as long as it lives.
template <class Calls>
class UsingTable {
  public:
    explicit UsingTable(Calls& calls) : previous_(TableInUse<Calls>()) {
        TableInUse<Calls>() = &calls;
    }
    UsingTable(const UsingTable&) = delete;
    UsingTable& operator=(const UsingTable&) = delete;
    ~UsingTable() { TableInUse<Calls>() = previous_; }

  private:
    Calls* previous_;
};

}  // namespace zumetra::storage
