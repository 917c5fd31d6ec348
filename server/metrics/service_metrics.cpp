/*
 * Counts what the service does and writes the totals as one page of metrics text. Finished
 * requests come in through answered(), which keeps two maps under mutex_; the limit, shedding and
 * waiting events each raise one atomic counter and take no lock, and storeCall() feeds one
 * histogram per operation. page() is the reader: it holds the mutex for the maps and the
 * connection callback and loads the atomic counters one by one. The enum values double as array
 * indexes, so the name tables must keep the order of their enums.
 */
#include "server/metrics/service_metrics.hpp"

namespace dh::server {
namespace {

// Indexed by the value of Shed in page(), so a new or moved kind must change here in the same
// position.
constexpr std::array<std::string_view, kShedKinds> kShedNames = {"per_address", "capacity", "file_limit"};
// In the order of StoreOperation: PutRace has the value 3 and so is written as "put_race". A
// surplus name fails to compile, but a missing one leaves an empty label at the end.
constexpr std::array<std::string_view, kStoreOperations> kOperationNames = {
    "add_user",       "user_exists",    "rename_user",      "put_race",      "prints_near",
    "races_on_track", "races_of_names", "recording",        "remove_race",   "remove_user",
    "healthy",        "default_name",   "set_default_name", "exposed_names", "account_name"};

// A label value as the exposition format wants it: backslash, quote and line break escaped.
std::string labelValue(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    // A backslash or quote gets its backslash here and is itself appended below, while a line
    // break is replaced outright and skips that append. A raw line break would split the sample
    // line in two.
    if (c == '\\' || c == '"') escaped += '\\';
    if (c == '\n') {
      escaped += "\\n";
      continue;
    }
    escaped += c;
  }
  return escaped;
}

// The kind of a refusal, without what the request held: "upload refused: too fast between
// samples 12 and 13" counts as "upload refused".
std::string_view reasonOf(std::string_view refusal) {
  // Without a colon, find gives npos and substr takes the whole text. The result is a view into
  // the caller's text, at most 48 bytes long, so it must be copied before it is kept.
  const auto colon = refusal.find(':');
  std::string_view reason = refusal.substr(0, colon);
  return reason.substr(0, 48);
}

// The format wants these two lines once per metric, ahead of its samples, so page() calls this
// outside its loops.
void header(std::string& out, std::string_view name, std::string_view type, std::string_view help) {
  out.append("# HELP ").append(name).append(" ").append(help).append("\n");
  out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

}  // namespace

void ServiceMetrics::answered(std::string_view path, int status, std::chrono::steady_clock::duration elapsed,
                              std::string_view refusal) {
  // Paths the service does not know are one label, whatever a client asked for.
  if (status == 404 && refusal == "no such path") path = "other";
  // Held to the end, since the entries found below are changed in place.
  std::lock_guard lock(mutex_);
  auto found = paths_.find(path);
  if (found == paths_.end()) {
    // Once 48 paths are held, a new one is counted under "other". try_emplace returns that entry
    // if it is there and adds it if not, so the map ends at 49 entries at most.
    if (paths_.size() >= kMaxPaths) path = "other";
    found = paths_.try_emplace(std::string(path)).first;
  }
  ++found->second.byStatus[status];
  found->second.latency.observe(elapsed);
  // The request itself is already counted; what follows only sorts refusals, so a status below 400
  // or an empty refusal text stops here.
  if (refusal.empty() || status < 400) return;
  std::string_view reason = reasonOf(refusal);
  auto counted = refusals_.find(reason);
  if (counted == refusals_.end()) {
    // The same cap as for paths: after 64 reasons a new one falls under "other", which may itself
    // be the 65th entry.
    if (refusals_.size() >= kMaxReasons) reason = "other";
    counted = refusals_.try_emplace(std::string(reason), 0).first;
  }
  ++counted->second;
}

void ServiceMetrics::rateLimited(RateKind kind) {
  ++rateLimited_[static_cast<std::size_t>(kind)];
}

void ServiceMetrics::overBudget(BudgetKind kind) {
  ++overBudget_[static_cast<std::size_t>(kind)];
}

void ServiceMetrics::shed(Shed why) {
  ++shed_[static_cast<std::size_t>(why)];
}

void ServiceMetrics::reclaimedIdle() {
  ++reclaimed_;
}

void ServiceMetrics::bodyWaited() {
  ++bodyWaits_;
}

void ServiceMetrics::storeCall(StoreOperation operation, std::chrono::steady_clock::duration elapsed) {
  store_[static_cast<std::size_t>(operation)].observe(elapsed);
}

void ServiceMetrics::countConnectionsWith(std::function<std::size_t()> openConnections) {
  // page() calls this function under the same mutex, so it cannot be replaced in the middle of a
  // call.
  std::lock_guard lock(mutex_);
  openConnections_ = std::move(openConnections);
}

std::string ServiceMetrics::page() const {
  std::string out;
  // Held while the whole page is written, including the call to openConnections_. That function
  // must therefore not call answered(), page() or countConnectionsWith() on this object, because
  // the mutex is not recursive.
  std::lock_guard lock(mutex_);
  header(out, "durnholt_requests_total", "counter", "Requests answered, by path and status.");
  for (const auto& [path, stats] : paths_)
    for (const auto& [status, count] : stats.byStatus)
      out.append("durnholt_requests_total{path=\"")
          .append(labelValue(path))
          .append("\",status=\"")
          .append(std::to_string(status))
          .append("\"} ")
          .append(std::to_string(count))
          .append("\n");
  header(out, "durnholt_request_duration_seconds", "histogram", "Time from a request's start to its reply.");
  for (const auto& [path, stats] : paths_)
    stats.latency.write(out, "durnholt_request_duration_seconds", "path=\"" + labelValue(path) + "\"");
  header(out, "durnholt_refusals_total", "counter", "Requests refused, by reason.");
  for (const auto& [reason, count] : refusals_)
    out.append("durnholt_refusals_total{reason=\"")
        .append(labelValue(reason))
        .append("\"} ")
        .append(std::to_string(count))
        .append("\n");
  header(out, "durnholt_rate_limited_total", "counter", "Requests refused by the per-address rate limits.");
  // Walks the whole table, so a kind that never occurred is still written, with 0. The counters
  // are loaded separately and may move while the page is being written.
  for (std::size_t i = 0; i < kRateKinds; ++i)
    out.append("durnholt_rate_limited_total{kind=\"")
        .append(kRateKindTable[i].name)
        .append("\"} ")
        .append(std::to_string(rateLimited_[i].load()))
        .append("\n");
  header(out, "durnholt_over_budget_total", "counter", "Requests refused by the service-wide budgets.");
  for (std::size_t i = 0; i < kBudgetKinds; ++i)
    out.append("durnholt_over_budget_total{kind=\"")
        .append(kBudgetKindTable[i].name)
        .append("\"} ")
        .append(std::to_string(overBudget_[i].load()))
        .append("\n");
  header(out, "durnholt_connections_shed_total", "counter", "New connections turned away, by why.");
  for (std::size_t i = 0; i < kShedKinds; ++i)
    out.append("durnholt_connections_shed_total{why=\"")
        .append(kShedNames[i])
        .append("\"} ")
        .append(std::to_string(shed_[i].load()))
        .append("\n");
  header(out, "durnholt_idle_connections_reclaimed_total", "counter",
         "Idle connections closed to admit new ones.");
  out.append("durnholt_idle_connections_reclaimed_total ")
      .append(std::to_string(reclaimed_.load()))
      .append("\n");
  header(out, "durnholt_body_budget_waits_total", "counter", "Request bodies that waited for memory.");
  out.append("durnholt_body_budget_waits_total ").append(std::to_string(bodyWaits_.load())).append("\n");
  header(out, "durnholt_store_duration_seconds", "histogram", "Time of one store operation, by operation.");
  for (std::size_t i = 0; i < kStoreOperations; ++i)
    store_[i].write(out, "durnholt_store_duration_seconds",
                    "operation=\"" + std::string(kOperationNames[i]) + "\"");
  header(out, "durnholt_open_connections", "gauge", "Client connections open now.");
  // Until countConnectionsWith() has handed over a function, the gauge reads 0.
  out.append("durnholt_open_connections ")
      .append(std::to_string(openConnections_ ? openConnections_() : 0))
      .append("\n");
  return out;
}

}  // namespace dh::server
