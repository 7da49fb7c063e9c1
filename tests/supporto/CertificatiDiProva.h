/*
 * Holds PEM texts as constants compiled into the tests, so no certificate file has to be found or
 * generated at run time. Each is one zero-terminated string, made of adjacent literals that the
 * compiler joins, and can be given to a PEM reader or written to a file as it stands. There are
 * certificates here but no private keys, so a test cannot sign anything new with them. Being
 * self-signed, they form no chain: trusting one says nothing about another.
 */
#pragma once
// Certificates made once with openssl for the trust-store tests (P-256,
// self-signed, a hundred years): five authorities and one server's own.

namespace velto::prova {

// The line breaks belong to the format: BEGIN and END must each stand on a line of their own. The
// one after END also lets two constants be joined into a bundle; without it the next BEGIN would
// follow on the same line and a reader could miss the second certificate.
inline constexpr const char* pemDistribuzione =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBlzCCAT2gAwIBAgIUaAl+xtebBV+votTSU0oykMd9PlQwCgYIKoZIzj0EAwIw\n"
    "IDEeMBwGA1UEAwwVRGlzdHJpYnV6aW9uZSBSb290IENBMCAXDTI2MTIyNjA5NTMx\n"
    "MVoYDzIxMjYxMjAyMDk1MzExWjAgMR4wHAYDVQQDDBVEaXN0cmlidXppb25lIFJv\n"
    "b3QgQ0EwWTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAARw13GJCYNaukfCPRoBTJA3\n"
    "fzu1Xb2BME/j+NVm4wTvM0SCm8ufEaU2bxX8R64nFHHho1OVvPMtNUfMo/tJHBeh\n"
    "o1MwUTAdBgNVHQ4EFgQURbgioQ0gS7mSlOjmdF2GStduTjswHwYDVR0jBBgwFoAU\n"
    "RbgioQ0gS7mSlOjmdF2GStduTjswDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQD\n"
    "AgNIADBFAiEAm+2vLlycfc1TE7kKmcudQ7Tt9QsGBEKY6vqT7fuwukQCIAxiNQM8\n"
    "Bk4NOlydeAWK23AGbVDrwLXe6joGSJkHJ70e\n"
    "-----END CERTIFICATE-----\n";
// A pointer, not an array: sizeof gives the pointer's size, so the length has to come from strlen
// or a std::string. The text lives as long as the program and is not to be freed.
inline constexpr const char* pemAzienda =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBizCCATGgAwIBAgIUP/dH/Eha5HtIpFUy/xJNe7C4IgAwCgYIKoZIzj0EAwIw\n"
    "GjEYMBYGA1UEAwwPQXppZW5kYSBSb290IENBMCAXDTI2MTIyNjA5NTMxMVoYDzIx\n"
    "MjYxMjAyMDk1MzExWjAaMRgwFgYDVQQDDA9BemllbmRhIFJvb3QgQ0EwWTATBgcq\n"
    "hkjOPQIBBggqhkjOPQMBBwNCAAQsgtGeCo2DHdvRQIHFFoTQFT2t8687ZXL6du+B\n"
    "n3DGGfyWD/oJBlrkiAQ0EKIN/fBtA7KLkhEwPBrpC6b/hs/yo1MwUTAdBgNVHQ4E\n"
    "FgQUGsClY1MbWzlnvnGQXDlxMH17M4QwHwYDVR0jBBgwFoAUGsClY1MbWzlnvnGQ\n"
    "XDlxMH17M4QwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiBZCbjW\n"
    "pop8pXkjNum/DBt6EvP64rkFCLA0FhNz5xDpGgIhANbccwJNN57UtRGuBQfEfPk5\n"
    "lIa9XgtmhqSHPpSUXys6\n"
    "-----END CERTIFICATE-----\n";
// Base64 turns each four characters into three bytes, with = filling the last group. The last line
// here has 16 characters: three full groups give 9 bytes and "9w==" gives 1, so 10 in all.
// Dropping a character upsets the grouping.
inline constexpr const char* pemExtraCorp =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBhjCCAS2gAwIBAgIUNE25BCL12s9pjpbz4rrFMM2v/BcwCgYIKoZIzj0EAwIw\n"
    "GDEWMBQGA1UEAwwNRXh0cmEgQ29ycCBDQTAgFw0yNjEyMjYwOTUzMTFaGA8yMTI2\n"
    "MTIwMjA5NTMxMVowGDEWMBQGA1UEAwwNRXh0cmEgQ29ycCBDQTBZMBMGByqGSM49\n"
    "AgEGCCqGSM49AwEHA0IABGWMg7tQlvCeUNr8+aAvEa/5BftUHYHJNJnh64ncKBOr\n"
    "+RzK4hzNjh9kLhMwrMXSduRH1/CeAHXWZ9+AeDdE1/qjUzBRMB0GA1UdDgQWBBRa\n"
    "Nf8L06jjUQ0Pbjrmjp22bB0C3DAfBgNVHSMEGDAWgBRaNf8L06jjUQ0Pbjrmjp22\n"
    "bB0C3DAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0cAMEQCIDT/9wdYthns\n"
    "2POTYZ9knNx3tNFP+oxRLw0KJ82lwVAFAiBw3tKo2+AjfMv72DbxCD2neATjQN3z\n"
    "dfD5T9INuy8V9w==\n"
    "-----END CERTIFICATE-----\n";
// The signature covers the certificate's content, so a name or a date cannot be edited in place: a
// change takes a newly made certificate and the whole block replaced.
inline constexpr const char* pemCartella =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBhDCCASmgAwIBAgIUSoS8+eyQX99huGvG3SyYBbNduh0wCgYIKoZIzj0EAwIw\n"
    "FjEUMBIGA1UEAwwLQ2FydGVsbGEgQ0EwIBcNMjYxMjI2MDk1MzExWhgPMjEyNjEy\n"
    "MDIwOTUzMTFaMBYxFDASBgNVBAMMC0NhcnRlbGxhIENBMFkwEwYHKoZIzj0CAQYI\n"
    "KoZIzj0DAQcDQgAES3cYuBtk5kWfkKNedFc2AgIgTfonsHhN1syfYVQw8MiNM+T6\n"
    "APQWcOfSuZPDxYKLW54qUQV5C6xYjlp5chG02qNTMFEwHQYDVR0OBBYEFEH3LcgZ\n"
    "Q6FHLQDR+XWBFYZEyU3/MB8GA1UdIwQYMBaAFEH3LcgZQ6FHLQDR+XWBFYZEyU3/\n"
    "MA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZIzj0EAwIDSQAwRgIhAP4Npvck7MLqrFX8\n"
    "1vu4RLS3TboID+x5aLr59ikGJEbMAiEAphUge9t55IIIGwerEuCsZL/KIkfhX5wH\n"
    "WkjPu1fqIxs=\n"
    "-----END CERTIFICATE-----\n";
inline constexpr const char* pemSoloNelFascio =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBkjCCATegAwIBAgIUClo3xLDbwDptECdF+lKZXaKtIFkwCgYIKoZIzj0EAwIw\n"
    "HTEbMBkGA1UEAwwSU29sbyBOZWwgRmFzY2lvIENBMCAXDTI2MTIyNjA5NTMxMVoY\n"
    "DzIxMjYxMjAyMDk1MzExWjAdMRswGQYDVQQDDBJTb2xvIE5lbCBGYXNjaW8gQ0Ew\n"
    "WTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAASCw9mIo125n9tsdhSj9qTogmbu45M8\n"
    "k0dkGgcaUpTXcJVKWXVw9gHAjBd4oNgNSXMQ3GIV9BbX8ssYgw3EJXW3o1MwUTAd\n"
    "BgNVHQ4EFgQUdN9OhZtzXYuhk9XMDLT1m3+typkwHwYDVR0jBBgwFoAUdN9OhZtz\n"
    "XYuhk9XMDLT1m3+typkwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNJADBG\n"
    "AiEA6GJjZbKF0gOFCG+K1kYqILVNoPRZ/PPfiGqlvW4pbIcCIQCmbQEeJ6GimnNh\n"
    "ncPt5/gBSWWMqYM8LR5UBJz9jq0kQw==\n"
    "-----END CERTIFICATE-----\n";
// Self-signed too, so none of the five authorities vouches for it: a store holding just those
// gives no chain for this one.
inline constexpr const char* pemServer =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBfjCCASSgAwIBAgIUYSLMrs8D4NAKswK6aAYHk9ca6g8wCgYIKoZIzj0EAwIw\n"
    "FTETMBEGA1UEAwwKc2VydmVyLmxhbjAgFw0yNjEyMjYwOTUzMTFaGA8yMTI2MTIw\n"
    "MjA5NTMxMVowFTETMBEGA1UEAwwKc2VydmVyLmxhbjBZMBMGByqGSM49AgEGCCqG\n"
    "SM49AwEHA0IABJ9cFYzaOWeGmRBmminhmljnBw77pXghnc9PT/rurxaA6z49qFY7\n"
    "p1ojeKvNIgiXP247cGVdezld+4vfYkgmGRujUDBOMB0GA1UdDgQWBBShuq+H84Nv\n"
    "9WEz/Ylo30Me8YQmbTAfBgNVHSMEGDAWgBShuq+H84Nv9WEz/Ylo30Me8YQmbTAM\n"
    "BgNVHRMBAf8EAjAAMAoGCCqGSM49BAMCA0gAMEUCIQDBlFoe9XmFKNFhiPxiY9VS\n"
    "FGCn7UGBoubEt5J6hdQHyAIgNWri1UqMKJA3SB1DP4trAL2ERx6qShihyjTmubXG\n"
    "5Fk=\n"
    "-----END CERTIFICATE-----\n";

}  // namespace velto::prova
