// HTTPS is verified: a server whose certificate no authority signed is
// refused before any request reaches it.

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/curl/curl_http_client.h"

namespace {

using namespace std::chrono_literals;

// A certificate for 127.0.0.1 that signs itself: right for the host, trusted
// by no one.
struct SelfSigned {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  SelfSigned() {
    key = EVP_RSA_gen(2048);
    cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1")) {
      X509_add_ext(cert, san, -1);
      X509_EXTENSION_free(san);
    }
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

TEST(CurlHttpClient, RefusesAServerWhoseCertificateNoOneSigned) {
  SelfSigned identity;
  ASSERT_TRUE(identity.key && identity.cert);
  httplib::SSLServer server(identity.cert, identity.key);
  ASSERT_TRUE(server.is_valid());
  std::atomic<int> served{0};
  server.Post(".*", [&](const httplib::Request&, httplib::Response& response) {
    ++served;
    response.set_content("ok", "text/plain");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread loop([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);

  std::optional<platform::HttpResponse> got;
  {
    platform::CurlHttpClient client;
    client.postForm("https://127.0.0.1:" + std::to_string(port) + "/report", {{"k", "v"}}, 5.0,
                    [&](const platform::HttpResponse& r) { got = r; });
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!got && std::chrono::steady_clock::now() < until) {
      client.poll();
      std::this_thread::sleep_for(1ms);
    }
  }
  server.stop();
  loop.join();
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  EXPECT_EQ(got->status, 0);
  EXPECT_NE(got->error.find("certificate"), std::string::npos) << got->error;
  EXPECT_EQ(served.load(), 0);
}

}  // namespace
