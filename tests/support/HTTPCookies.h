#pragma once

namespace testing_support {

// Empties the cookie storage of the process's one HTTP client: registrations leave their
// session cookies there, and a test must not send what an earlier test of its process stored.
void forgetHTTPCookies();

}  // namespace testing_support
