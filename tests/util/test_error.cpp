/*
 * Checks errorText() on four kinds of exception pointer: Error and standard exceptions keep their
 * own words, while running out of memory and a thrown value of another type get fixed French
 * sentences.
 */
#include "util/error.h"

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using namespace bordalys;

// The windows' message box and the command-line tool show these words.
TEST(ErrorText, EveryKindOfFailureReadsAsAMessage) {
    EXPECT_EQ(errorText(std::make_exception_ptr(Error("Fichier absent."))), "Fichier absent.");
    EXPECT_EQ(errorText(std::make_exception_ptr(std::bad_alloc())),
              QString::fromUtf8("Mémoire insuffisante pour terminer l'opération."));
    EXPECT_EQ(errorText(std::make_exception_ptr(std::runtime_error("disque plein"))), "disque plein");
    EXPECT_EQ(errorText(std::make_exception_ptr(42)), QString::fromUtf8("Erreur inattendue."));
}
