#include "comm/areadatacommand.h"
#include "comm/ipsexecutecommand.h"
#include "midi/devicehandler.h"
#include "midi/ipsencoder.h"
#include "midi/midilog.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

using namespace kyv::vyro::comm;
using namespace kyv::vyro::midi;
using kyv::ted::comm::IpsExecuteCommand;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// The simulated keyboard behind an output that can be made to refuse every message,
// as a backend whose port has gone or stays full.
class RefusingBackend : public sim::SimBackend
{
public:
    std::atomic<bool> refuse{false};

    std::unique_ptr<MidiOutputPort> openOutput(const MidiEndpoint &destination) override
    {
        class Port : public MidiOutputPort
        {
        public:
            Port(std::unique_ptr<MidiOutputPort> inner, std::atomic<bool> &refuse)
                : m_inner(std::move(inner)), m_refuse(refuse) {}
            bool send(const QByteArray &message) override { return !m_refuse && m_inner->send(message); }

        private:
            std::unique_ptr<MidiOutputPort> m_inner;
            std::atomic<bool> &m_refuse;
        };
        std::unique_ptr<MidiOutputPort> inner = sim::SimBackend::openOutput(destination);
        if (!inner)
            return {};
        return std::make_unique<Port>(std::move(inner), refuse);
    }
};

class SendFailureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_logDir.isValid());
        MidiLog::setFilePath(m_logDir.filePath(MidiLog::FILE_NAME));
        m_backend->addPort(KEYBOARD_ENDPOINT_NAME, m_keyboard);
        MidiBackend::install(m_backend);
        ASSERT_TRUE(m_handler.open());
        m_keyboard->waitIdle(60000);
    }
    void TearDown() override
    {
        m_handler.close();
        m_keyboard->waitIdle(60000);
        MidiBackend::install(nullptr);
        MidiLog::setFilePath(QString());
    }
    QString log() const
    {
        QFile file(MidiLog::filePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    QTemporaryDir m_logDir;
    std::shared_ptr<sim::SimKeyboard> m_keyboard = std::make_shared<sim::SimKeyboard>();
    std::shared_ptr<RefusingBackend> m_backend = std::make_shared<RefusingBackend>();
    DeviceHandler m_handler;
};

}  // namespace

// A message the output refuses is not passed off as sent: the command that sent it fails
// with a communication error, and the MIDI log says which message did not go out.
TEST_F(SendFailureTest, ARefusedMessageFailsItsCommandAndIsLogged)
{
    m_backend->refuse = true;

    kyv::vyro::sysex::IPSEncoder encoder(PS::System, PS::User);
    encoder.setParameterID(25);
    encoder.setData({3});
    IpsExecuteCommand set(&m_handler, encoder);
    set.execute();
    EXPECT_EQ(set.errorCode(), CommandErrorCode::Communication);

    AreaDataCommand request(&m_handler);
    request.setRequest(PS::Patch, 1, PS::User);
    request.execute();
    EXPECT_EQ(request.errorCode(), CommandErrorCode::Communication);

    EXPECT_FALSE(m_handler.send(QByteArray::fromHex("b07900")));
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("b07900 NOT SENT"))) << text.toStdString();
    EXPECT_GE(text.count(QStringLiteral("NOT SENT")), 3) << text.toStdString();

    // Once the output takes messages again, nothing of the failure lingers.
    m_backend->refuse = false;
    IpsExecuteCommand again(&m_handler, encoder);
    again.execute();
    EXPECT_EQ(again.errorCode(), CommandErrorCode::None);
}
