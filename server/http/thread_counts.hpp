#pragma once
// How many threads of each kind the service runs, from the cores it may run on (its CPU
// affinity, so an instance pinned to two cores plans for two, not for the whole machine).
//
// The I/O threads are half the cores: each wakes for whatever its connections have ready, so
// fewer threads, each with more connections, answer more requests per wake-up (a download
// costs about a quarter less CPU with 64 connections on 4 threads than on 15), and the other
// half is left to the readers, the writers and the database.
namespace dh::server {

struct ThreadCounts {
  int io = 2;       // hold the connections, answer the quick reads
  int workers = 2;  // sign-ups, name changes, uploads
  int readers = 2;  // searches, boards, pages
};

// `ioAsked` and `workersAsked`: 0 chooses from the cores.
ThreadCounts threadCounts(int cores, int ioAsked, int workersAsked);

// The cores this process may run on (at least 1).
int usableCores();

}  // namespace dh::server
