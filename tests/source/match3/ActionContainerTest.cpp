// The undo and redo store: answers on empty stacks, moving between stacks, and deletion of undone actions.
#include "match3/actioncontainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GameMechanics;

namespace
{
std::vector<std::string> gLog;

class LoggedAction : public Action
{
public:
    explicit LoggedAction(std::string name) : mName(std::move(name)) {}
    ~LoggedAction() override { gLog.push_back("delete " + mName); }
    void Perform() override { gLog.push_back("perform " + mName); }
    void Undo() override { gLog.push_back("undo " + mName); }
    std::string mName;
};
} // namespace

TEST(ActionContainer, UndoAndRedoMoveActionsBetweenTheStacks)
{
    gLog.clear();
    {
        ActionContainer actions;
        EXPECT_FALSE(actions.UndoLastAction());
        EXPECT_FALSE(actions.RedoLastAction());
        EXPECT_TRUE(gLog.empty());

        actions.AddAndPerformAction(new LoggedAction("a"));
        actions.AddAndPerformAction(new LoggedAction("b"));
        EXPECT_TRUE(actions.UndoLastAction());  // b undone, a still there
        EXPECT_FALSE(actions.UndoLastAction()); // a undone: nothing more to undo
        EXPECT_FALSE(actions.HasUndo());
        EXPECT_TRUE(actions.HasRedo());
        EXPECT_TRUE(actions.RedoLastAction()); // a again, b still to redo

        // A new action drops what is left to redo (b), newest first.
        actions.AddAndPerformAction(new LoggedAction("c"));
        EXPECT_FALSE(actions.HasRedo());
    }
    EXPECT_EQ(gLog, (std::vector<std::string>{"perform a", "perform b", "undo b", "undo a", "perform a",
                                              "perform c", "delete b", "delete c", "delete a"}));
}

TEST(ActionContainer, KeepRedoFlagLeavesTheRedoStackAlone)
{
    gLog.clear();
    ActionContainer actions;
    actions.AddAndPerformAction(new LoggedAction("a"));
    actions.UndoLastAction();
    actions.mKeepRedo = 1;
    actions.AddAction(new LoggedAction("b"));
    EXPECT_TRUE(actions.HasRedo());
    actions.Clear();
    EXPECT_FALSE(actions.HasUndo());
    EXPECT_FALSE(actions.HasRedo());
    EXPECT_EQ(gLog, (std::vector<std::string>{"perform a", "undo a", "delete b", "delete a"}));
}
