// The undo and redo store of the tile board.
#include "match3/actioncontainer.h"

namespace GameMechanics
{
ActionContainer::ActionContainer() : mKeepRedo(0) {}

ActionContainer::~ActionContainer()
{
    DeleteAll(mUndoStack);
    DeleteAll(mRedoStack);
}

void ActionContainer::DeleteAll(std::stack<Action*>& stack)
{
    while (!stack.empty())
    {
        // The container owns each action, so popping one without deleting it would leak it.
        delete stack.top();
        stack.pop();
    }
}

void ActionContainer::AddAndPerformAction(Action* action)
{
    // The action is performed before it is stored, so whatever Perform changes is in place before
    // the action can be undone.
    action->Perform();
    AddAction(action);
}

bool ActionContainer::HasRedo()
{
    return !mRedoStack.empty();
}

bool ActionContainer::HasUndo()
{
    return !mUndoStack.empty();
}

void ActionContainer::AddAction(Action* action)
{
    mUndoStack.push(action);
    // A new action leaves the undone ones unreachable by redo, so they are deleted unless
    // mKeepRedo is 1.
    if (mKeepRedo != 1)
        DeleteAll(mRedoStack);
}

bool ActionContainer::RedoLastAction()
{
    if (mRedoStack.empty())
        return false;
    Action* action = mRedoStack.top();
    action->Perform();
    mRedoStack.pop();
    mUndoStack.push(action);
    return !mRedoStack.empty();
}

bool ActionContainer::UndoLastAction()
{
    if (mUndoStack.empty())
        return false;
    Action* action = mUndoStack.top();
    // Undo runs before the move. The action stays owned by the container, now on the redo stack,
    // ready for Perform again.
    action->Undo();
    mUndoStack.pop();
    mRedoStack.push(action);
    return !mUndoStack.empty();
}

void ActionContainer::Clear()
{
    DeleteAll(mUndoStack);
    DeleteAll(mRedoStack);
}
} // namespace GameMechanics
