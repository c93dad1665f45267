// Benchmarks of the credentials library against OpenSSL's EVP interface doing the same work:
// one envelope made and read (8- and 64-character passwords), and SHA-256 and AES-256-CBC
// throughput on 1 MiB. Ends with the ratio of each pair (ours / OpenSSL, below 1 is faster).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "credentials/aes-cbc.h"
#include "credentials/envelope-text.h"
#include "credentials/hex-codec.h"
#include "credentials/key-material.h"
#include "credentials/sha256.h"

namespace {

// Registers paired benchmarks, one through the credentials library and one through OpenSSL, that
// share the same passwords, buffers and key, so that dividing their times compares like with like.
// RatioReporter stands between the benchmark library and the console: it stores the times as runs
// are reported, and main prints the ratios once all runs are done. A pair is matched only by its
// name, where "Ours" in one stands for "OpenSsl" in the other, with the same arguments after it.
// Renaming one function, or giving it other arguments, silently drops the pair from the ratios.
constexpr uint32_t kFirst = 29;
constexpr uint32_t kSecond = 0;
constexpr size_t kMiB = 1 << 20;

std::string Password(int64_t size) {
  return std::string(static_cast<size_t>(size), 'k');
}

void EnvelopeOurs(benchmark::State& state) {
  const std::string password = Password(state.range(0));
  const VQKeyMaterial& material = VQBuiltInKeyMaterial();
  for (auto _ : state) {
    char text[kVQEnvelopeTextSize];
    VQMakeEnvelopeText(material, reinterpret_cast<const uint8_t*>(password.data()),
                       static_cast<uint32_t>(password.size()), kFirst, kSecond, text);
    uint8_t back[kVQEnvelopePasswordSize];
    // Reading needs the same two numbers and key material that made the text, and strlen relies on
    // the text ending in a null character.
    const int32_t size = VQReadEnvelopeText(
        material, text, static_cast<uint32_t>(std::strlen(text)), kFirst, kSecond, back);
    benchmark::DoNotOptimize(size);
  }
}

// The same envelope through OpenSSL: key word, two SHA-256 digests, AES-256-CBC with the fill,
// hex text; then hex decoding, the two digests again, decryption and removal of the fill.
void EnvelopeOpenSsl(benchmark::State& state) {
  const std::string password = Password(state.range(0));
  const VQKeyMaterial& material = VQBuiltInKeyMaterial();
  for (auto _ : state) {
    uint8_t word[kVQKeyWordSize];
    // The key word and the hex text come from the credentials library here too, so the envelope
    // ratio reflects the digests and the cipher, not those shared steps.
    VQMakeKeyWord(material, kFirst, kSecond, material.default_key_word, word);
    uint8_t key[32], iv[32];
    unsigned int digest_size = 0;
    // The first 10 bytes of the word give the 32-byte key and the next 10 the vector. CBC takes
    // only the first 16 bytes of the second digest.
    EVP_Digest(word, 10, key, &digest_size, EVP_sha256(), nullptr);
    EVP_Digest(word + 10, 10, iv, &digest_size, EVP_sha256(), nullptr);
    uint8_t work[257] = {};
    std::memcpy(work, password.data(), password.size());
    const int plain = static_cast<int>(password.size());
    // Rounds up to whole 16-byte blocks with at least one byte of fill: 8 characters give 16
    // bytes, and 64, already whole blocks, give 80.
    const int encrypted = (plain & ~15) + 16;
    // Each fill byte holds the fill's length less one: 8 characters are followed by 8 bytes of 7,
    // and 64 by 16 bytes of 15. PKCS#7 would store the length itself, so OpenSSL's own padding
    // cannot stand in for this.
    std::memset(work + plain, encrypted - plain - 1, static_cast<size_t>(encrypted - plain));
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key, iv);
    // With padding off and whole blocks as input, the update writes all the output at once and no
    // final call is needed.
    EVP_CIPHER_CTX_set_padding(context, 0);
    int written = 0;
    EVP_EncryptUpdate(context, work, &written, work, encrypted);
    EVP_CIPHER_CTX_free(context);
    char text[kVQEnvelopeTextSize];
    VQCStringEncode(work, text, encrypted);

    uint8_t read[257] = {};
    const int32_t count = VQCStringDecode(text, read, static_cast<int32_t>(std::strlen(text)));
    VQMakeKeyWord(material, kFirst, kSecond, material.default_key_word, word);
    EVP_Digest(word, 10, key, &digest_size, EVP_sha256(), nullptr);
    EVP_Digest(word + 10, 10, iv, &digest_size, EVP_sha256(), nullptr);
    context = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key, iv);
    // With padding left on, the update would hold back the last block, and the fill read below
    // would not be there.
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_DecryptUpdate(context, read, &written, read, count);
    EVP_CIPHER_CTX_free(context);
    // Undoes the fill from its last byte: for 8 characters count is 16 and the last byte 7, so 8
    // bytes are cleared from offset 8.
    const int fill = read[count - 1] + 1;
    std::memset(read + count - fill, 0, static_cast<size_t>(fill));
    benchmark::DoNotOptimize(read);
  }
}

void Sha256Ours(benchmark::State& state) {
  std::vector<uint8_t> data(kMiB, 0x5A);
  uint8_t digest[32];
  for (auto _ : state) {
    VQ_MES_SHA256(data.data(), static_cast<uint32_t>(data.size()), digest);
    benchmark::DoNotOptimize(digest);
  }
  // Set after the loop, when the iteration count is final; the library turns it into bytes per
  // second.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMiB));
}

void Sha256OpenSsl(benchmark::State& state) {
  std::vector<uint8_t> data(kMiB, 0x5A);
  uint8_t digest[32];
  for (auto _ : state) {
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMiB));
}

const uint8_t kKey[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                          17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

// AES-256-CBC of 1 MiB in place (encryption, or decryption with fill removal).
void Aes256CbcOurs(benchmark::State& state) {
  std::vector<uint8_t> data(kMiB, 0x5A);
  for (auto _ : state) {
    // A new zero vector for each pass gives every iteration the same starting state, whatever the
    // call does to the array.
    uint8_t vector[16] = {};
    uint32_t length = 0;
    if (state.range(0) == 0) {
      VQ_MES_AES_CBC_Encrypt(data.data(), kMiB, 1, kKey, vector, &length);
    } else {
      // Each pass works on what the last one left in the buffer, and always on the full 1 MiB,
      // whatever length came back.
      VQ_MES_AES_CBC_Decrypt(data.data(), kMiB, kKey, vector, &length);
    }
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMiB));
}

void Aes256CbcOpenSsl(benchmark::State& state) {
  std::vector<uint8_t> data(kMiB, 0x5A);
  for (auto _ : state) {
    uint8_t vector[16] = {};
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // The last argument is 1 to encrypt and 0 to decrypt, the reverse of the benchmark's own
    // argument.
    EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr, kKey, vector,
                      state.range(0) == 0 ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(context, 0);
    int written = 0;
    EVP_CipherUpdate(context, data.data(), &written, data.data(), static_cast<int>(kMiB));
    EVP_CIPHER_CTX_free(context);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMiB));
}

BENCHMARK(EnvelopeOurs)->Arg(8)->Arg(64);
BENCHMARK(EnvelopeOpenSsl)->Arg(8)->Arg(64);
BENCHMARK(Sha256Ours);
BENCHMARK(Sha256OpenSsl);
BENCHMARK(Aes256CbcOurs)->ArgName("decrypt")->Arg(0)->Arg(1);
BENCHMARK(Aes256CbcOpenSsl)->ArgName("decrypt")->Arg(0)->Arg(1);

// Console output as usual, keeping each benchmark's CPU time per iteration for the ratios (with
// repetitions, also the mean and median, under their own names).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Only times can be divided meaningfully, so other aggregates, such as the standard
      // deviation, are left out.
      const bool timing = run.run_type == Run::RT_Iteration || run.aggregate_name == "mean" ||
                          run.aggregate_name == "median";
      // Runs under one name overwrite each other, so the last one counts. A failed run stores
      // nothing, and its pair then gets no ratio.
      if (timing && !run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints ours / OpenSSL for every benchmark that has an OpenSSL counterpart.
  void PrintRatios() const {
    std::printf("\nRatio of CPU time, ours / OpenSSL (below 1: ours is faster)\n");
    for (const auto& [name, time] : times_) {
      const size_t at = name.find("Ours");
      if (at == std::string::npos) continue;
      std::string other = name;
      // Replaces the four letters of "Ours" and keeps the rest: "EnvelopeOurs/8" looks up
      // "EnvelopeOpenSsl/8".
      other.replace(at, 4, "OpenSsl");
      const auto found = times_.find(other);
      // The counterpart is absent when a filter left it out or it failed; a zero time would make
      // the division meaningless.
      if (found == times_.end() || found->second <= 0) continue;
      std::printf("  %-32s %6.2f\n", name.c_str(), time / found->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Takes the library's own flags out of the arguments, so whatever is left for the next check is
  // unknown.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
